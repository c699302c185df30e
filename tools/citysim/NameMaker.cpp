/*
 * Hands out station names made of two different head syllables from one table and a kind of place
 * from another, with the pinyin built in step from the same entries. Uniqueness is checked on the
 * Chinese text only, in a set that reserve() also fills; the pinyin can repeat, because several
 * heads share a reading. After 64 failed draws in a row, a counter makes a numbered name instead.
 */
#include "tools/citysim/NameMaker.h"

#include <array>

namespace citysim {
namespace {

// One table entry: the characters, and their lower-case, toneless pinyin, which is read as
// Latin-1.
struct Syllable {
    const char* text;
    const char* pinyin;
};

constexpr std::array<Syllable, 64> kHeads{{
    {"东", "dong"},  {"西", "xi"},    {"南", "nan"},   {"北", "bei"},  {"新", "xin"},  {"华", "hua"},   {"金", "jin"},
    {"山", "shan"},  {"湖", "hu"},    {"江", "jiang"}, {"海", "hai"},  {"兴", "xing"}, {"安", "an"},    {"平", "ping"},
    {"和", "he"},    {"福", "fu"},    {"龙", "long"},  {"凤", "feng"}, {"云", "yun"},  {"桥", "qiao"},  {"城", "cheng"},
    {"门", "men"},   {"田", "tian"},  {"林", "lin"},   {"石", "shi"},  {"泉", "quan"}, {"清", "qing"},  {"明", "ming"},
    {"光", "guang"}, {"阳", "yang"},  {"春", "chun"},  {"秋", "qiu"},  {"梅", "mei"},  {"桂", "gui"},   {"松", "song"},
    {"竹", "zhu"},   {"水", "shui"},  {"河", "he"},    {"港", "gang"}, {"湾", "wan"},  {"岭", "ling"},  {"坪", "ping"},
    {"塘", "tang"},  {"洲", "zhou"},  {"溪", "xi"},    {"园", "yuan"}, {"宁", "ning"}, {"康", "kang"},  {"乐", "le"},
    {"德", "de"},    {"文", "wen"},   {"胜", "sheng"}, {"利", "li"},   {"丰", "feng"}, {"盛", "sheng"}, {"源", "yuan"},
    {"永", "yong"},  {"长", "chang"}, {"天", "tian"},  {"玉", "yu"},   {"泰", "tai"},  {"嵘", "rong"},  {"鹭", "lu"},
    {"榕", "rong"},
}};

constexpr std::array<Syllable, 24> kKinds{{
    {"路", "lu"},           {"街", "jie"},          {"站", "zhan"},         {"村", "cun"},        {"口", "kou"},
    {"广场", "guangchang"}, {"公园", "gongyuan"},   {"医院", "yiyuan"},     {"小学", "xiaoxue"},  {"中学", "zhongxue"},
    {"市场", "shichang"},   {"花园", "huayuan"},    {"大桥", "daqiao"},     {"社区", "shequ"},    {"新村", "xincun"},
    {"工业区", "gongyequ"}, {"路口", "lukou"},      {"酒店", "jiudian"},    {"码头", "matou"},    {"小区", "xiaoqu"},
    {"大厦", "dasha"},      {"商场", "shangchang"}, {"体育馆", "tiyuguan"}, {"站东", "zhandong"},
}};

}  // namespace

PlaceName NameMaker::next()
{
    // 64 x 63 x 24 names are enough for any city asked of us; beyond that a numbered suffix
    // keeps names unique.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Both heads come from the same table. Drawing the same entry twice would double a
        // syllable, so that draw is thrown away and counts as one of the 64 attempts.
        const Syllable& a = kHeads[size_t(_rng.range(0, int(kHeads.size()) - 1))];
        const Syllable& b = kHeads[size_t(_rng.range(0, int(kHeads.size()) - 1))];
        if (a.text == b.text)
            continue;
        const Syllable& k = kKinds[size_t(_rng.range(0, int(kKinds.size()) - 1))];
        PlaceName name{QString::fromUtf8(a.text) + QString::fromUtf8(b.text) + QString::fromUtf8(k.text),
                       QString::fromLatin1(a.pinyin) + QString::fromLatin1(b.pinyin) + QString::fromLatin1(k.pinyin)};
        if (_used.contains(name.text))
            continue;
        _used.insert(name.text);
        return name;
    }
    // The counter only grows, so each fallback name differs from the earlier fallbacks: 1, 2, 3
    // and so on.
    const int n = ++_overflow;
    PlaceName name{QStringLiteral("新区%1号站").arg(n), QStringLiteral("xinqu%1haozhan").arg(n)};
    _used.insert(name.text);
    return name;
}

}  // namespace citysim
