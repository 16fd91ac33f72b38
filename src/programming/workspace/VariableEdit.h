#pragma once

#include "programming/workspace/VariableListEditor.h"

// The variable editor: the variables of the table (type 0), the five built-ins first.
class VariableEdit : public VariableListEditor {
public:
    static constexpr const char* kLayout = "csb/programming/proVariableLayer.csb";
    static const Setup kSetup;

    static VariableEdit* create();
    VariableEdit();
};
