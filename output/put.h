// The routines every driver writes with. A stream is a disk file, or null for the printer
// port that Config names (each byte handed over before the call returns).
//
// The stream-level routines return 1 when everything was written. The put routines are
// sticky: each does nothing once the driver's error flag is set, and sets it to 1 when
// its write failed, 0 when it succeeded, so a driver asks the flag once at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos.h"

int writeByte(dos::File* stream, int byte);
int writeString(dos::File* stream, const char* text);       // without the terminating zero
int writeNumber(dos::File* stream, int value);              // signed 16-bit, in decimal
int writeHexByte(dos::File* stream, int value);             // two upper-case digits
int writeNumberText(dos::File* stream, int value, const char* text);

void putByte(dos::File* stream, int byte, uint16_t* error);
void putString(dos::File* stream, const char* text, uint16_t* error);
void putNumber(dos::File* stream, int value, uint16_t* error);
void putHexByte(dos::File* stream, int value, uint16_t* error);
void putNumberText(dos::File* stream, int value, const char* text, uint16_t* error);
// size x count bytes: to a file one write of count items, to the port byte by byte.
void putBlock(const void* data, std::size_t size, std::size_t count, dos::File* stream, uint16_t* error);
