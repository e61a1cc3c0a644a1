#pragma once

// Registers the operation pages built so far with the page factory.
void registerOperatePages();
