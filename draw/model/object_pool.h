// The object pool: one heap block whose bytes hold the open drawing's records one after
// another (a bump allocator), chained back to front. Deleting unlinks a record but keeps
// its bytes; only resetPool frees the space. Records never move, and a link is the
// record's place in the pool (plus one, so that 0 stays "none").
#pragma once

#include <cstdint>

#include "draw/model/draw_object.h"
#include "resource_layout.h"

// F, the font data loaded after the pool, and what the editor needs beside it.
constexpr uint32_t font_data_bytes = static_cast<uint32_t>(res::fonts_size);
constexpr uint32_t pool_minimum_free = 6496;  // with F: the least free memory to open
constexpr uint32_t pool_reserve = 2400;       // left free beside the fonts
constexpr uint32_t pool_block_limit = 32768;
constexpr uint32_t pool_capacity_limit = pool_block_limit - point_buffer_bytes;  // 32440

// The pool block (PointBuffer and pool) for M free bytes: 0 when the editor cannot open.
uint32_t poolBlockSizeFor(uint32_t freeMemory);

// Allocates the block from the free memory: false (nothing taken) when it is short.
bool createPool();
void releasePool();
uint32_t poolCapacity();
uint32_t poolFreeBytes();
uint32_t poolUsedBytes();
uint8_t* pointBuffer();  // 328 bytes of scratch for vertex lists and file records

// Takes `size` bytes at the next free place, or null when fewer are free.
DrawObject* poolTake(int size);

void resetPool();
DrawObject* firstObject();  // back-most
DrawObject* lastObject();   // front-most
DrawObject* nextObject(const DrawObject* object);
DrawObject* previousObject(const DrawObject* object);
int textObjectCount();
void linkLast(DrawObject* object);
void linkFirst(DrawObject* object);
void unlinkObject(DrawObject* object);

// Around a stereogram pass: the unused part of the pool becomes free memory, the records
// keep their places and bytes; takeBack restores the full size. The block must be the
// heap's top-most one (internal error otherwise).
void lendPoolMemory();
void takeBackPoolMemory();
const void* poolBlock();
