/*
 * Stores a program together with named uniform values. Each typed setter wraps its argument in a
 * tagged UniformValue and hands it to set(), while each typed getter goes through typed(), which
 * checks the tag before the value is read. The values live in a vector searched from the front,
 * which keeps them in the order the names were first set. The getOrCreate functions fetch shared
 * states from GLProgramCache, so a value set on such a state is seen by all its users.
 */
#include "engine/renderer/GLProgramState.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"

namespace engine {

GLProgramState::GLProgramState() = default;

GLProgramState::~GLProgramState() = default;

// Swaps the program only; the recorded uniform values stay.
void GLProgramState::setGLProgram(GLProgram* program) { program_ = program; }

GLProgramState* GLProgramState::create(GLProgram* program) { return createObject<GLProgramState>(program); }

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    return GLProgramCache::getInstance()->getSharedState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    if (!program) {
        log("GLProgramState: no program \"%s\"", name.c_str());
        return nullptr;
    }
    // Goes through the program, so asking by name and asking by program give the same shared
    // object.
    return getOrCreateWithGLProgram(program);
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) {
        log("GLProgramState: no program");
        return false;
    }
    program_ = program;
    return true;
}

// The copy comes from create(), not from the cache, so setting values on it leaves this state and
// the shared one unchanged.
GLProgramState* GLProgramState::clone() const {
    GLProgramState* copy = create(program_.get());
    if (copy) copy->uniforms_ = uniforms_;
    return copy;
}

// Replaces the whole value, type included, and leaves the name at its old place in the list.
// Setting "a", "b" and then "a" again still lists a, b.
void GLProgramState::set(const std::string& name, const UniformValue& value) {
    for (auto& entry : uniforms_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    uniforms_.emplace_back(name, value);
}

// Integers have a field of their own, intValue; the other setters use v and leave its unused
// components at zero.
void GLProgramState::setUniformInt(const std::string& name, int value) {
    UniformValue u;
    u.type = UniformValue::Type::Int;
    u.intValue = value;
    set(name, u);
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    UniformValue u;
    u.type = UniformValue::Type::Float;
    u.v[0] = value;
    set(name, u);
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    UniformValue u;
    u.type = UniformValue::Type::Vec2;
    u.v[0] = value.x;
    u.v[1] = value.y;
    set(name, u);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    UniformValue u;
    u.type = UniformValue::Type::Vec3;
    u.v[0] = value.x;
    u.v[1] = value.y;
    u.v[2] = value.z;
    set(name, u);
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    UniformValue u;
    u.type = UniformValue::Type::Vec4;
    u.v[0] = value.x;
    u.v[1] = value.y;
    u.v[2] = value.z;
    u.v[3] = value.w;
    set(name, u);
}

// The pointer leads into the uniforms_ vector, so setting a new name may reallocate the storage
// and leave it dangling. Read or copy the value before the next set.
const GLProgramState::UniformValue* GLProgramState::getUniformValue(const std::string& name) const {
    for (const auto& entry : uniforms_) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

// No conversion takes place: after setUniformInt("n", 1), getUniformFloat("n") is empty because
// the stored tag is Int.
const GLProgramState::UniformValue* GLProgramState::typed(const std::string& name, UniformValue::Type type) const {
    const UniformValue* u = getUniformValue(name);
    return u && u->type == type ? u : nullptr;
}

std::optional<int> GLProgramState::getUniformInt(const std::string& name) const {
    const UniformValue* u = typed(name, UniformValue::Type::Int);
    return u ? std::optional<int>(u->intValue) : std::nullopt;
}

std::optional<float> GLProgramState::getUniformFloat(const std::string& name) const {
    const UniformValue* u = typed(name, UniformValue::Type::Float);
    return u ? std::optional<float>(u->v[0]) : std::nullopt;
}

std::optional<Vec2> GLProgramState::getUniformVec2(const std::string& name) const {
    const UniformValue* u = typed(name, UniformValue::Type::Vec2);
    return u ? std::optional<Vec2>(Vec2(u->v[0], u->v[1])) : std::nullopt;
}

std::optional<Vec3> GLProgramState::getUniformVec3(const std::string& name) const {
    const UniformValue* u = typed(name, UniformValue::Type::Vec3);
    return u ? std::optional<Vec3>(Vec3(u->v[0], u->v[1], u->v[2])) : std::nullopt;
}

std::optional<Vec4> GLProgramState::getUniformVec4(const std::string& name) const {
    const UniformValue* u = typed(name, UniformValue::Type::Vec4);
    return u ? std::optional<Vec4>(Vec4(u->v[0], u->v[1], u->v[2], u->v[3])) : std::nullopt;
}

std::vector<std::string> GLProgramState::getUniformNames() const {
    std::vector<std::string> names;
    names.reserve(uniforms_.size());
    for (const auto& entry : uniforms_) names.push_back(entry.first);
    return names;
}

}  // namespace engine
