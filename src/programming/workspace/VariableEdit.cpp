#include "programming/workspace/VariableEdit.h"

const VariableListEditor::Spec VariableEdit::kSpec = {kLayout, 0, "variables", "A", "variableName", "variables"};

VariableEdit* VariableEdit::create() { return engine::createObject<VariableEdit>(); }

VariableEdit::VariableEdit() : VariableListEditor(kSpec) {}
