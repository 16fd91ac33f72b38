#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"

namespace engine {

class GLProgram;
class GLProgramState;

// Shader programs by key, each held once. The standard programs (GLProgram::SHADER_NAME_...) are
// always present; any other key is empty until a program is added under it. Also keeps the one
// shared state per program that GLProgramState::getOrCreateWithGLProgram hands out. A process-wide
// object that is never destroyed.
class GLProgramCache {
public:
    static GLProgramCache* getInstance();

    // Null when nothing is cached under key.
    GLProgram* getGLProgram(const std::string& key) const;
    // Replaces any program under key.
    void addGLProgram(GLProgram* program, const std::string& key);
    void removeGLProgram(const std::string& key);
    size_t count() const { return programs_.size(); }

    GLProgramState* getSharedState(GLProgram* program);

    // For tests: back to the standard programs only, with no shared states.
    void reset();

private:
    GLProgramCache();
    void loadDefaultGLPrograms();

    std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
    std::unordered_map<const GLProgram*, RefPtr<GLProgramState>> sharedStates_;
};

}  // namespace engine
