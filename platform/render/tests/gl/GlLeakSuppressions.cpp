// The system's GL driver keeps allocations it never frees (option tables, compiled shader
// caches), as does the session bus library SDL opens under X; the leak checker is told to
// leave theirs to them. Ours are still checked.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libdbus-1.so\n";
}
