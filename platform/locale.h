#pragma once
// The C library's character handling, which SDL's X11 titles pass through.

// Makes character handling UTF-8: the user's locale when it is a UTF-8 one, else C.UTF-8. In
// the "C" locale a title holding Japanese is silently dropped.
void UseUtf8Characters();
