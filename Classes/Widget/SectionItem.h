#pragma once

// A section of a folding list: its index and whether it is folded away. Kept for lists that
// fold; no screen folds one yet.
class SectionItem {
public:
    long sectionIndex = 0;
    bool IsHidden = false;
};
