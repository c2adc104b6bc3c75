#include "host/run_viewer.h"

void RequestRunViewer(const std::string& path) { (void)path; }
