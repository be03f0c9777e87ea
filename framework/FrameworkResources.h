#pragma once

// The client is a static library: its compiled-in pictures are registered
// only when something references them. Every class that draws a ":/ui/"
// picture calls this (cheap after the first call).
void ensureFrameworkResources();
