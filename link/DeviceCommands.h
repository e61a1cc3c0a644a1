#pragma once

// Requests every bus device answers.

// 0xEFFD readFirmwareVersion, no content; answered by 0xEFFE.
void fn_getFirmwareVersion(int subnet_id, int device_id);
