/*
 * Supplies the layout, entry type 0 and text keys that make the shared list editor edit variables.
 */
#include "programming/workspace/VariableEdit.h"

const VariableListEditor::Setup VariableEdit::kSetup = {kLayout, 0, "variables", "A", "variableName", "variables"};

VariableEdit* VariableEdit::create() { return engine::createObject<VariableEdit>(); }

VariableEdit::VariableEdit() : VariableListEditor(kSetup) {}
