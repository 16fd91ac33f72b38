/*
 * Keeps programs by key and one state per program for the whole process. The constructor and
 * reset() both fill in the standard programs through addGLProgram, which links a program as it
 * stores it. Shared states are made on first request and are keyed by the program's address, not
 * by its cache key.
 */
#include "engine/renderer/GLProgramCache.h"

#include <new>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

GLProgramCache* GLProgramCache::getInstance() {
    static GLProgramCache* instance = new GLProgramCache();
    return instance;
}

GLProgramCache::GLProgramCache() { loadDefaultGLPrograms(); }

void GLProgramCache::loadDefaultGLPrograms() {
    // Made without the frame's pool, so building the cache leaves nothing pending there.
    auto add = [this](const char* vertex, const char* fragment, const char* key) {
        auto* program = new (std::nothrow) GLProgram();
        if (program && program->initWithByteArrays(vertex, fragment)) addGLProgram(program, key);
        // Gives up the reference from new; the entry in programs_ keeps the program alive, and one
        // that failed to initialise is freed here.
        if (program) program->release();
    };
    add(GLProgram::POSITION_TEXTURE_COLOR_VERT, GLProgram::POSITION_TEXTURE_COLOR_FRAG,
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    add(GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT, GLProgram::POSITION_TEXTURE_COLOR_FRAG,
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    program->link();
    programs_[key] = program;
}

// Touches only the key table; a shared state already made for the program stays until reset().
void GLProgramCache::removeGLProgram(const std::string& key) { programs_.erase(key); }

GLProgramState* GLProgramCache::getSharedState(GLProgram* program) {
    if (!program) return nullptr;
    auto it = sharedStates_.find(program);
    if (it != sharedStates_.end()) return it->second.get();
    GLProgramState* state = GLProgramState::create(program);
    // The cache's own reference lets the state outlive the autorelease pool, so later calls find
    // the same object.
    if (state) sharedStates_.emplace(program, state);
    return state;
}

void GLProgramCache::reset() {
    sharedStates_.clear();
    programs_.clear();
    loadDefaultGLPrograms();
}

}  // namespace engine
