#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace engine {

class GLProgram;

// A program with the values of its uniforms, as a node would be drawn with. Values are recorded
// under their names whether or not the program declares them (GLProgram::hasUniform tells); a
// later value of a name replaces the earlier one. Set a state on a node with
// Node::setGLProgramState; each node that needs its own values needs its own state (clone()).
class GLProgramState : public Ref {
public:
    struct UniformValue {
        enum class Type { Int, Float, Vec2, Vec3, Vec4 };
        Type type = Type::Float;
        int intValue = 0;
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    GLProgramState();
    ~GLProgramState() override;
    static GLProgramState* create(GLProgram* program);
    // The one state the program cache shares for this program (every caller gets the same object).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The same for the program cached under name; null when there is no such program.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    bool init(GLProgram* program);
    // A new state with the same program and uniform values.
    GLProgramState* clone() const;

    GLProgram* getGLProgram() const { return program_.get(); }
    void setGLProgram(GLProgram* program);

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);

    // Null when the name was never set.
    const UniformValue* getUniformValue(const std::string& name) const;
    // Empty when unset or set with another type.
    std::optional<int> getUniformInt(const std::string& name) const;
    std::optional<float> getUniformFloat(const std::string& name) const;
    std::optional<Vec2> getUniformVec2(const std::string& name) const;
    std::optional<Vec3> getUniformVec3(const std::string& name) const;
    std::optional<Vec4> getUniformVec4(const std::string& name) const;
    // Names in the order they were first set.
    std::vector<std::string> getUniformNames() const;
    size_t getUniformCount() const { return uniforms_.size(); }

private:
    void set(const std::string& name, const UniformValue& value);
    const UniformValue* typed(const std::string& name, UniformValue::Type type) const;

    RefPtr<GLProgram> program_;
    std::vector<std::pair<std::string, UniformValue>> uniforms_;
};

}  // namespace engine
