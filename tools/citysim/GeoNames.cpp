/*
 * Hands out names for the map and records every name it gives in _used, so later requests skip
 * names already taken. Main-road heads and park names come first from fixed lists, each read in
 * order by its own cursor. When a list runs out, and for streets, lanes and buildings, names are
 * built from syllables drawn from the shared Rng, and unique() adds a number as the last resort.
 * The result depends on call order: the same seed and the same sequence of calls give the same
 * names.
 */
#include "tools/citysim/GeoNames.h"

#include <QStringList>
#include <algorithm>

namespace citysim {
namespace {

const QStringList kMainHeads = QStringLiteral(
    "解放 人民 建设 新华 胜利 和平 东风 文化 长安 延安 光明 青年 工农 朝阳 温陵 刺桐 泉秀 田安 津头 桂坛 "
    "清源 宝洲 丰泽 华侨 金山 紫云 坪山 笋江 象峰 浔美 德泰 古榕 凤凰 龙头 双阳 霞洲 云鹿 万安 崇德 丰海 "
    "福华 兴贤 承天 开元 新门 涂门 聚宝 通淮 庄府 振兴 育才 学府 府前 望江 迎宾 站前 工业 体育 北峰 东海")
                                  .split(QLatin1Char(' '));

const QStringList kSyllables = QStringLiteral(
    "东 西 南 北 新 华 金 山 湖 江 海 兴 安 平 和 福 龙 凤 云 桥 城 门 田 林 石 泉 清 明 光 阳 春 秋 梅 桂 "
    "松 竹 水 河 港 湾 岭 坪 塘 溪 园 宁 康 乐 德 文 胜 利 丰 盛 源 永 长 天 玉 泰 榕 鹭 荔 桐 樟 柳 芳 锦")
                                   .split(QLatin1Char(' '));

const QStringList kParks = QStringLiteral(
    "人民公园 东湖公园 西湖公园 嵘山公园 青年公园 文化公园 植物园 体育公园 儿童公园 湿地公园 森林公园 月湖公园 "
    "梅园 榕园 荔园 桂园")
                               .split(QLatin1Char(' '));

struct CategoryNames {
    const char* category;
    const char* forms;  // "%1" is two syllables, "%2" a number
};

const CategoryNames kForms[] = {
    {"学校", "%1小学 %1中学 嵘洲第%2中学 %1幼儿园 %1实验学校"},
    {"医院", "%1医院 %1社区卫生服务中心 嵘洲市第%2医院 %1口腔诊所"},
    {"商场", "%1购物中心 %1商厦 %1百货 %1步行街"},
    {"酒店", "%1大酒店 %1宾馆 %1酒店"},
    {"银行", "嵘洲银行%1支行 %1信用社 %1储蓄所"},
    {"超市", "%1超市 %1便利店 %1菜市场"},
    {"餐饮", "%1饭店 %1茶餐厅 %1面馆 %1小吃店"},
    {"住宅", "%1花园 %1小区 %1新村 %1公寓"},
    {"写字楼", "%1大厦 %1商务中心 %1科技园"},
};

}  // namespace

// Built once on the first call, in kForms order; placeName() only matches these strings.
const QStringList& GeoNames::placeCategories()
{
    static const QStringList categories = [] {
        QStringList list;
        for (const CategoryNames& c : kForms)
            list << QString::fromUtf8(c.category);
        return list;
    }();
    return categories;
}

QString GeoNames::unique(const QString& name)
{
    QString candidate = name;
    // n refers into _nextNumber, so the count for each base name persists across calls. Example:
    // the first unique("新区") returns it unchanged. The second raises n to 1 and returns "新区2",
    // since a suffix is never below 2. The third finds "新区2" taken and returns "新区3".
    int& n = _nextNumber[name];
    while (_used.contains(candidate))
        candidate = name + QString::number(std::max(2, ++n));
    _used.insert(candidate);
    return candidate;
}

QString GeoNames::mainHead()
{
    // The cursor only moves forward, so a head skipped because reserve() already took it is never
    // offered again.
    while (_mainCursor < kMainHeads.size()) {
        const QString head = kMainHeads[_mainCursor++];
        if (!_used.contains(head)) {
            _used.insert(head);
            return head;
        }
    }
    return pair();
}

QString GeoNames::pair()
{
    auto syllable = [this] { return kSyllables[_rng.range(0, int(kSyllables.size()) - 1)]; };
    // Two syllables while they last; a big city runs out of them and takes three.
    for (int attempt = 0; attempt < 60; ++attempt) {
        const QString a = syllable();
        const QString b = syllable();
        // Only a and b are compared, so the third syllable may repeat either of them.
        const QString name = attempt < 20 ? a + b : a + b + syllable();
        if (a == b || _used.contains(name))
            continue;
        _used.insert(name);
        return name;
    }
    // After 60 misses, the result is a numbered "新区" from unique().
    return unique(QStringLiteral("新区"));
}

QString GeoNames::parkName()
{
    while (_parkCursor < kParks.size()) {
        const QString name = kParks[_parkCursor++];
        if (!_used.contains(name)) {
            _used.insert(name);
            return name;
        }
    }
    // pair() reserves the bare syllables as well, and unique() numbers the park name if it still
    // clashes.
    return unique(pair() + QStringLiteral("公园"));
}

QString GeoNames::placeName(const QString& category)
{
    for (const CategoryNames& c : kForms) {
        if (category != QString::fromUtf8(c.category))
            continue;
        const QStringList forms = QString::fromUtf8(c.forms).split(QLatin1Char(' '));
        const QString form = forms[_rng.range(0, int(forms.size()) - 1)];
        // _counter is shared by all categories, so each %2 form takes the next number across all
        // of them.
        if (form.contains(QLatin1String("%2")))
            return unique(QString(form).replace(QLatin1String("%2"), QString::number(++_counter)));
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString a = kSyllables[_rng.range(0, int(kSyllables.size()) - 1)];
            const QString b = kSyllables[_rng.range(0, int(kSyllables.size()) - 1)];
            const QString name = QString(form).replace(QLatin1String("%1"), a + b);
            if (a != b && !_used.contains(name)) {
                _used.insert(name);
                return name;
            }
        }
        return unique(QString(form).replace(QLatin1String("%1"), QStringLiteral("新区")));
    }
    // An unknown category still gets a name: two syllables followed by the category text.
    return unique(pair() + category);
}

}  // namespace citysim
