#pragma once

#include "programming/model/eElementIndex.h"

// The palette's four categories: a fixed row of block kinds each, top to bottom. Kinds 17, 20 and
// 21 are in none.
class PaletteCategories {
public:
    static constexpr int kCount = 4;
    static constexpr int kMaxKinds = 10;

    // Kinds in category c; 0 for a category outside 0..3.
    static int count(int c);
    // The i-th kind of category c, from the top; 0 outside the row.
    static eElementIndex kind(int c, int i);
};
