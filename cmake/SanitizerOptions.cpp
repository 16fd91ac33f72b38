// Linked into every executable of a sanitizer build: undefined behaviour stops the program, except
// for the one known report the suppression file names. The checks stay recoverable in the build
// so that the runtime consults that file at all; halting is decided here.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" ORRIN_UBSAN_SUPPRESSIONS;
}
