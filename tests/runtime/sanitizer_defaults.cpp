// Built into every test program: leak reports that come from inside system
// libraries (Mesa, SDL's drivers, fontconfig, D-Bus) are not ours. The
// project's own leaks are never suppressed.
extern "C" {

const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libglapi\n"
         "leak:libfontconfig\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libX11\n"
         "leak:libxcb\n";
}

}  // extern "C"
