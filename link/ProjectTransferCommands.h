#pragma once

// Bus frames of the computer-to-computer project transfer.

#include <QString>

// 0x2024 to FF FF with content 38.
void fn_upload_db_broadcast();
// projectReceiverAnnouncement: 0x2025 to FF FF with 38, code (2 bytes), the four numbers of
// the host address, port (2 bytes); 16-bit values high byte first.
void fn_download_db_broadcastAddress(unsigned short code, QString host, unsigned short port);
