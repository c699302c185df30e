#pragma once

// A list screen whose rows can be put into editing (deleting) mode by a container, such as the
// favourite pages inside the favourites container.
class EditableList {
public:
    virtual ~EditableList() = default;
    // Starts or ends editing; answers true when the list has rows to edit.
    virtual bool setEditTableViewCell(bool edit) = 0;
};
