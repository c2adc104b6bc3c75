// ヌイヌイルミポ: the program's entry point.
#include "host/run.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
