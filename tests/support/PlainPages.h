#pragma once

// Registers the shell's plain page for every page id that has no class in this test program,
// so that a test's navigation to pages of libraries it does not link lands on a page.
void registerPlainPages();
