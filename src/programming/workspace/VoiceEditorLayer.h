#pragma once

#include "programming/workspace/VariableListEditor.h"

// The voice-command editor: the voice-command texts of the table (type 1), the four built-ins
// first. A new text may equal a variable's name, not another voice text's.
class VoiceEditorLayer : public VariableListEditor {
public:
    static constexpr const char* kLayout = "csb/programming/proVoiceEditorLayer.csb";
    static const Setup kSetup;

    static VoiceEditorLayer* create();
    VoiceEditorLayer();
};
