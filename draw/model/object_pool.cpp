/*
 * Hands out record space from one heap block and keeps the drawing's order in a doubly linked
 * chain. createPool comes first; poolTake only reserves bytes, and a record joins the chain and
 * the text count through linkLast or linkFirst. lendPoolMemory and takeBackPoolMemory bracket a
 * time when the unused tail is given up.
 */
#include "draw/model/object_pool.h"

#include <algorithm>

#include "core/internal_error.h"
#include "platform/heap/heap.h"

namespace {

struct ObjectPool {
    uint8_t* block = nullptr;  // PointBuffer, then the pool's bytes
    uint32_t blockSize = 0;
    uint32_t capacity = 0;
    uint32_t used = 0;
    uint32_t first = 0, last = 0;  // links: place + 1, 0 = none
    int textCount = 0;
    bool lent = false;
};
ObjectPool pool;

uint8_t* poolBase() { return pool.block + point_buffer_bytes; }

DrawObject* objectOfLink(uint32_t link) {
    if (link == 0) return nullptr;
    return reinterpret_cast<DrawObject*>(poolBase() + (link - 1));
}

// The object must lie in the pool: the record at its very start has link 1, one placed 196 bytes
// further has link 197.
uint32_t linkOf(const DrawObject* object) {
    return static_cast<uint32_t>(object->data() - poolBase()) + 1;
}

}  // namespace

uint32_t poolBlockSizeFor(uint32_t freeMemory) {
    // This also keeps the subtraction below from wrapping: at the least memory accepted, 6496 -
    // 2400 leaves a block of 4096 bytes.
    if (freeMemory < font_data_bytes + pool_minimum_free) return 0;
    return std::min(freeMemory - font_data_bytes - pool_reserve, pool_block_limit);
}

bool createPool() {
    const uint32_t size = poolBlockSizeFor(heap::free_above_top());
    if (size == 0) return false;
    // Overwrites the block pointer, so an earlier pool has to be released before this is called.
    pool = ObjectPool{};
    pool.block = static_cast<uint8_t*>(heap::alloc(size));
    if (!pool.block) return false;
    pool.blockSize = size;
    pool.capacity = size - point_buffer_bytes;
    return true;
}

void releasePool() {
    heap::free(pool.block);
    pool = ObjectPool{};
}

uint32_t poolCapacity() { return pool.capacity; }
uint32_t poolFreeBytes() { return pool.capacity - pool.used; }
uint32_t poolUsedBytes() { return pool.used; }
uint8_t* pointBuffer() { return pool.block; }
const void* poolBlock() { return pool.block; }

DrawObject* poolTake(int size) {
    if (size <= 0 || static_cast<uint32_t>(size) > poolFreeBytes()) return nullptr;
    auto* object = reinterpret_cast<DrawObject*>(poolBase() + pool.used);
    pool.used += static_cast<uint32_t>(size);
    return object;
}

// The bytes stay, but the next poolTake reuses them, so no record pointer may be kept across this
// call.
void resetPool() {
    pool.used = 0;
    pool.first = pool.last = 0;
    pool.textCount = 0;
}

DrawObject* firstObject() { return pool.block ? objectOfLink(pool.first) : nullptr; }
DrawObject* lastObject() { return pool.block ? objectOfLink(pool.last) : nullptr; }
DrawObject* nextObject(const DrawObject* object) { return objectOfLink(object->nextLink()); }
DrawObject* previousObject(const DrawObject* object) { return objectOfLink(object->prevLink()); }
int textObjectCount() { return pool.textCount; }

void linkLast(DrawObject* object) {
    const uint32_t link = linkOf(object);
    object->setPrevLink(pool.last);
    object->setNextLink(0);
    if (pool.last) objectOfLink(pool.last)->setNextLink(link);
    else pool.first = link;
    pool.last = link;
    if (object->kind() == kind_text) ++pool.textCount;
}

void linkFirst(DrawObject* object) {
    const uint32_t link = linkOf(object);
    object->setNextLink(pool.first);
    object->setPrevLink(0);
    if (pool.first) objectOfLink(pool.first)->setPrevLink(link);
    else pool.last = link;
    pool.first = link;
    if (object->kind() == kind_text) ++pool.textCount;
}

// The record's own links are cleared last, after its neighbours have taken them over. Cleared
// links also make a second unlink of the same record fail the end checks.
void unlinkObject(DrawObject* object) {
    const uint32_t link = linkOf(object);
    DrawObject* before = previousObject(object);
    DrawObject* after = nextObject(object);
    // Only the ends of the chain lack a neighbour.
    if (!before && pool.first != link) InternalError("objman", 131);
    if (!after && pool.last != link) InternalError("objman", 133);
    if (before) before->setNextLink(object->nextLink());
    else pool.first = object->nextLink();
    if (after) after->setPrevLink(object->prevLink());
    else pool.last = object->prevLink();
    object->setPrevLink(0);
    object->setNextLink(0);
    if (object->kind() == kind_text && --pool.textCount < 0) InternalError("objman", 142);
}

// The capacity still counts the lent bytes, so poolTake must not be called until they are taken
// back.
void lendPoolMemory() {
    if (!heap::is_last_block(pool.block)) InternalError("draw", 1062);
    // Rounds up to a multiple of 16, so 1000 used bytes keep 1008.
    const uint32_t used = (pool.used + 15) / 16 * 16;
    if (used + 256 < pool.capacity && heap::free_above_top() > pool.capacity + used + 256)
        pool.lent = heap::resize_last_block(pool.block, point_buffer_bytes + used);
}

void takeBackPoolMemory() {
    if (!pool.lent) return;
    // Whatever used the lent tail has to be gone by now, or the block cannot grow back to its full
    // size.
    if (!heap::resize_last_block(pool.block, pool.blockSize)) InternalError("draw", 1095);
    pool.lent = false;
}
