// vireo-expand as built by CMake.
extern "C" int vireo_expand_main(int argc, char** argv);

int main(int argc, char** argv) { return vireo_expand_main(argc, argv); }
