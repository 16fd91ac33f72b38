#pragma once

#include <cstdint>

// The kind of a block, 1 to 21; each kind has its own layout file and actor. Program text keeps
// it under "Index". Any other number is no kind: such a block gets no flags, chain or actor.
using eElementIndex = int32_t;

constexpr eElementIndex ELEMENT_MOTOR_SPEED = 1;
constexpr eElementIndex ELEMENT_WAIT = 2;
constexpr eElementIndex ELEMENT_REPEAT = 3;
constexpr eElementIndex ELEMENT_NUMBER = 4;
constexpr eElementIndex ELEMENT_WHEN_TILTED = 5;
constexpr eElementIndex ELEMENT_BACK_TO_START = 6;
constexpr eElementIndex ELEMENT_IF = 7;
constexpr eElementIndex ELEMENT_IF_ELSE = 8;
constexpr eElementIndex ELEMENT_COMPARE = 9;
constexpr eElementIndex ELEMENT_ARITHMETIC = 10;
constexpr eElementIndex ELEMENT_VARIABLE = 11;
constexpr eElementIndex ELEMENT_SET_VARIABLE = 12;
constexpr eElementIndex ELEMENT_CHANGE_VARIABLE = 13;
constexpr eElementIndex ELEMENT_RANDOM = 14;
constexpr eElementIndex ELEMENT_PLAY_SOUND = 15;
constexpr eElementIndex ELEMENT_WHEN_LOUDER = 16;
constexpr eElementIndex ELEMENT_WHEN_LIGHT = 17;
constexpr eElementIndex ELEMENT_TILT_VALUE = 18;
constexpr eElementIndex ELEMENT_SOUND_LEVEL = 19;
constexpr eElementIndex ELEMENT_LIGHT_LEVEL = 20;
constexpr eElementIndex ELEMENT_WHEN_VOICE = 21;

constexpr eElementIndex ELEMENT_FIRST = ELEMENT_MOTOR_SPEED;
constexpr eElementIndex ELEMENT_LAST = ELEMENT_WHEN_VOICE;
