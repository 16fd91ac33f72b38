#pragma once

// The mode of the number editor: the keypad or the speed slider.
using KeyboardType = int;

constexpr KeyboardType KEYBOARD_KEYPAD = 1;
constexpr KeyboardType KEYBOARD_SLIDER = 2;
