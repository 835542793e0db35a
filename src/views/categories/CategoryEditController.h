// What the category tree asks of the category dialog: a new category under a
// parent, or the editing of one. The tree knows no dialog; the data module
// passes one in.
#pragma once

class ITMCategory;

class ICategoryEditController {
public:
    virtual ~ICategoryEditController() = default;
    // Appends a child to parent and names it; true when the user confirmed.
    virtual bool NewCategory(ITMCategory* parent) = 0;
    virtual void EditCategory(ITMCategory* category) = 0;
};
