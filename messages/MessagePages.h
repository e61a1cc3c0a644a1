#pragma once

// Registers the "Log" and "Message" pages with the page factory.
void registerMessagePages();
