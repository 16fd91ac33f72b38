#pragma once

// The sound to play: interface effects 1 to 12, background tracks 13 to 16 (files under
// "res/music/", VoiceManager::getVoiceFile). Screens pass the plain numbers.
using Voice_Type = int;

constexpr Voice_Type VOICE_KEY_PRESS = 1;
constexpr Voice_Type VOICE_POP_UP = 2;
constexpr Voice_Type VOICE_SELECT = 3;
constexpr Voice_Type VOICE_DELETE = 4;
constexpr Voice_Type VOICE_CLOSE = 5;
constexpr Voice_Type VOICE_UPDATE = 6;
constexpr Voice_Type VOICE_SUCCESS = 7;
constexpr Voice_Type VOICE_SWITCH = 8;
constexpr Voice_Type VOICE_DRAG = 9;
constexpr Voice_Type VOICE_SNAP = 10;
constexpr Voice_Type VOICE_JOYSTICK_HANDLE = 11;
constexpr Voice_Type VOICE_POWER_ON = 12;
constexpr Voice_Type MUSIC_HOME = 13;
constexpr Voice_Type MUSIC_PROGRAMMING = 14;
constexpr Voice_Type MUSIC_COURSE = 15;
constexpr Voice_Type MUSIC_JOYSTICK = 16;
