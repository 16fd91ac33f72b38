/*
 * Sets up the shared list editor for voice-command texts through one constant setup.
 */
#include "programming/workspace/VoiceEditorLayer.h"

const VariableListEditor::Setup VoiceEditorLayer::kSetup = {kLayout, 1, "voiceContent0", "", nullptr, nullptr};

VoiceEditorLayer* VoiceEditorLayer::create() { return engine::createObject<VoiceEditorLayer>(); }

VoiceEditorLayer::VoiceEditorLayer() : VariableListEditor(kSetup) {}
