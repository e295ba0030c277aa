/*
 * Streams a PNG or animated PNG to a sink piece by piece. The calls go begin, then picture once
 * for a still or once a frame, then end. In picture, worker threads make and deflate bands of rows
 * into a ring of slots, while the calling thread takes them out in order, writes each as one chunk
 * and folds its checksum into that of the whole stream. The chunk sequence number and the count of
 * frames written carry over from one picture to the next.
 */
#include "cli/png_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "cli/band_deflate.h"

namespace {

void be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int shift : {24, 16, 8, 0}) v.push_back(static_cast<uint8_t>(x >> shift));
}
void be16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

struct Band : DeflatedBand {
    bool ok = false;
};

// Makes band `index` and compresses it on its own.
void makeBand(const PngLayout& l, const BandMaker& make, int rowsPerBand, int index, std::vector<uint8_t>& raw, Band& out) {
    const std::size_t stride = pngRowBytes(l) + 1;
    const int y0 = index * rowsPerBand, count = std::min(rowsPerBand, l.height - y0);
    raw.assign(stride * static_cast<std::size_t>(count), 0);
    out.ok = false;
    if (!make(y0, count, raw.data())) return;
    // Filter 0 stores a row as it is, so no band needs the last row of the band before it.
    // Whatever the maker left in this byte is overwritten.
    for (int r = 0; r < count; ++r) raw[static_cast<std::size_t>(r) * stride] = 0;
    out.ok = deflateBand(raw, out);
}

}  // namespace

std::size_t pngRowBytes(const PngLayout& l) {
    const int channels = l.colourType == 2 ? 3 : 1;
    // Rounds up to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2.
    return (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(channels) * static_cast<std::size_t>(l.bitDepth) + 7) / 8;
}

int bandRows(std::size_t rowBytes, int height) {
    // Rows of 1000 bytes give 65536 / 1001 = 65 a band; a row longer than 64 KiB still gets a band
    // to itself.
    const std::size_t rows = std::max<std::size_t>(1, (64u << 10) / (rowBytes + 1));
    return static_cast<int>(std::min<std::size_t>(rows, static_cast<std::size_t>(std::max(height, 1))));
}

BandPng::BandPng(PngLayout layout, ByteSink sink) : l_(std::move(layout)), sink_(std::move(sink)) {}

void BandPng::chunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> head;
    be32(head, static_cast<uint32_t>(data.size()));
    head.insert(head.end(), type, type + 4);
    // The checksum covers the type and the data, but not the length before them.
    const uint32_t crc = chunkCrc(type, data);
    sink_(head.data(), head.size());
    if (!data.empty()) sink_(data.data(), data.size());
    std::vector<uint8_t> tail;
    be32(tail, crc);
    sink_(tail.data(), tail.size());
}

void BandPng::begin() {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink_(signature, sizeof signature);
    std::vector<uint8_t> ihdr;
    be32(ihdr, static_cast<uint32_t>(l_.width));
    be32(ihdr, static_cast<uint32_t>(l_.height));
    // The zeros are the compression method, the filter method and no interlacing.
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(l_.bitDepth), static_cast<uint8_t>(l_.colourType), 0, 0, 0});
    chunk("IHDR", ihdr);
    if (l_.frames > 0) {
        std::vector<uint8_t> actl;
        // The frame count is announced before any frame exists, so picture must then succeed
        // exactly that many times.
        be32(actl, static_cast<uint32_t>(l_.frames));
        be32(actl, static_cast<uint32_t>(l_.loops));
        chunk("acTL", actl);
    }
    if (l_.dpi > 0) {
        // Pixels a metre, the same both ways; unit 1 is the metre.
        const auto perMetre = static_cast<uint32_t>(l_.dpi / 0.0254 + 0.5);
        std::vector<uint8_t> phys;
        be32(phys, perMetre);
        be32(phys, perMetre);
        phys.push_back(1);
        chunk("pHYs", phys);
    }
    if (l_.colourType == 3) {
        std::vector<uint8_t> plte;
        for (uint32_t c : l_.palette) plte.insert(plte.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
        chunk("PLTE", plte);
    }
}

bool BandPng::picture(const BandMaker& make, int threads) {
    const bool animated = l_.frames > 0;
    if (animated) {
        std::vector<uint8_t> fctl;
        be32(fctl, sequence_++);
        be32(fctl, static_cast<uint32_t>(l_.width));
        be32(fctl, static_cast<uint32_t>(l_.height));
        be32(fctl, 0);
        be32(fctl, 0);
        be16(fctl, 1);  // each frame shows for 1 / fps seconds
        be16(fctl, static_cast<uint32_t>(std::max(1, l_.fps)));
        fctl.push_back(0);  // dispose: none; the next frame covers it all
        fctl.push_back(0);  // blend: source
        chunk("fcTL", fctl);
    }
    // The first frame is the picture itself (IDAT); later ones are frame data (fdAT).
    const bool frameData = animated && framesWritten_ > 0;
    auto data = [&](const uint8_t* bytes, std::size_t n) {
        std::vector<uint8_t> body;
        // fcTL and fdAT chunks share one count, and IDAT carries no number. With one band a frame,
        // the first fcTL is 0, the second is 1, and the second frame's band and stream end are 2
        // and 3.
        if (frameData) be32(body, sequence_++);
        body.insert(body.end(), bytes, bytes + n);
        chunk(frameData ? "fdAT" : "IDAT", body);
    };
    const int rowsPerBand = bandRows(pngRowBytes(l_), l_.height);
    const int bands = (l_.height + rowsPerBand - 1) / rowsPerBand;
    const int workers = std::clamp(threads, 1, bands);
    // Bands are written in order; at most `window` of them are made ahead of the writer.
    const int window = 2 * workers;
    // Band i lives in slot i % window. A worker may claim it only when i < written + window, so
    // the slot's last user has been taken out by then: with a window of 8, band 9 waits until
    // bands 0 and 1 are gone.
    std::vector<Band> slots(static_cast<std::size_t>(window));
    std::vector<bool> ready(static_cast<std::size_t>(window), false);
    std::mutex m;
    std::condition_variable changed;
    int next = 0, written = 0;
    bool failed = false;
    auto work = [&] {
        std::vector<uint8_t> raw;
        for (;;) {
            int index = 0;
            {
                std::unique_lock lock(m);
                changed.wait(lock, [&] { return failed || next >= bands || next < written + window; });
                if (failed || next >= bands) return;
                index = next++;
            }
            Band band;
            // Made without the lock, so that the bands really run side by side.
            makeBand(l_, make, rowsPerBand, index, raw, band);
            std::lock_guard lock(m);
            // A band that failed is handed over too; the writer waits for this very index and
            // learns of the failure from its ok.
            slots[static_cast<std::size_t>(index % window)] = std::move(band);
            ready[static_cast<std::size_t>(index % window)] = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    if (workers > 1)
        for (int i = 0; i < workers; ++i) pool.emplace_back(work);
    static const uint8_t zlibHeader[2] = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    uint32_t adler = 1;
    bool ok = true;
    std::vector<uint8_t> raw;
    for (int b = 0; b < bands && ok; ++b) {
        Band band;
        if (workers == 1) {
            makeBand(l_, make, rowsPerBand, b, raw, band);
        } else {
            std::unique_lock lock(m);
            changed.wait(lock, [&] { return ready[static_cast<std::size_t>(b % window)]; });
            band = std::move(slots[static_cast<std::size_t>(b % window)]);
            ready[static_cast<std::size_t>(b % window)] = false;
            ++written;
            // Set under the lock and followed by the wake-up, so that workers waiting for room
            // return; otherwise the join below would never end.
            if (!band.ok) failed = true;
            changed.notify_all();
        }
        if (!band.ok) {
            ok = false;
            break;
        }
        if (b == 0) band.packed.insert(band.packed.begin(), zlibHeader, zlibHeader + 2);
        // The combination depends on the order and on each band's unpacked length, starting from
        // 1, the Adler-32 of no bytes.
        adler = combineAdler(adler, band.adler, band.rawBytes);
        data(band.packed.data(), band.packed.size());
    }
    if (!ok) {
        std::lock_guard lock(m);
        failed = true;
        changed.notify_all();
    }
    // The workers use this call's local variables by reference, so they must all be finished
    // before it returns.
    for (std::thread& t : pool) t.join();
    if (!ok) return false;
    // An empty last block ends the stream; then the checksum of every row.
    std::vector<uint8_t> last = {0x03, 0x00};
    be32(last, adler);
    data(last.data(), last.size());
    ++framesWritten_;
    return true;
}

void BandPng::end() { chunk("IEND", {}); }
