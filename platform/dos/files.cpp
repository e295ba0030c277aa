// The C library's buffered streams on DOS files. Text mode (no 'b' in the mode, as
// the run time's default) writes CR LF for LF, drops CR on reading and ends at Ctrl-Z.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/host_calls.h"

namespace dos {

// One buffer serves both directions, and `state` tells what `next` and `filled` mean. While
// reading, the host position is ahead of the stream by filled - next; while writing, it is behind
// by filled. `write_failed` stays set until fclose, which reports it.
struct File {
    int fd = -1, drive = 0;
    bool can_read = false, can_write = false, append = false, text = false;
    bool error = false, write_failed = false, at_end = false, ctrl_z = false;
    enum class State { idle, reading, writing } state = State::idle;
    std::vector<unsigned char> buffer;
    std::size_t next = 0, filled = 0;  // reading: next byte, bytes held; writing: bytes pending
};

namespace {

constexpr std::size_t buffer_size = 4096;
constexpr unsigned char ctrl_z_byte = 0x1A;

// Every stream that fopen gave out and fclose has not taken back. fflush(nullptr) walks it, and
// fclose uses it to refuse a pointer that is not open.
std::set<File*> open_files;

bool parse_mode(const char* text, detail::OpenMode& mode, bool& binary) {
    if (!text) return false;
    switch (text[0]) {
    case 'r': mode.read = mode.must_exist = true; break;
    case 'w': mode.write = mode.truncate = true; break;
    case 'a': mode.write = mode.append = true; break;
    default: return false;
    }
    bool plus = false, kind = false;
    binary = false;
    // After the first letter '+' and one of 'b' or 't' may each come once, in either order: "rb+"
    // and "r+b" are the same, "rbt" is refused.
    for (const char* c = text + 1; *c; ++c) {
        if (*c == '+' && !plus) plus = true;
        else if ((*c == 'b' || *c == 't') && !kind) {
            kind = true;
            binary = *c == 'b';
        } else
            return false;
    }
    // Adds the missing direction and leaves the other flags, so "r+" still needs an existing file
    // and "w+" still truncates.
    if (plus) mode.read = mode.write = true;
    return true;
}

bool flush_out(File& f) {
    if (f.state != File::State::writing || f.filled == 0) return true;
    long put = detail::write_handle(f.fd, f.drive, f.buffer.data(), f.filled);
    // A short count is a failure as well: on a full disk write_handle may answer 1000 for 4096
    // bytes. The pending bytes are dropped either way, so a later flush does not write the first
    // part twice.
    bool ok = put == static_cast<long>(f.filled);
    f.filled = 0;
    if (!ok) f.error = f.write_failed = true;
    return ok;
}

// Gives back the bytes read ahead, so that the handle's position is the stream's.
bool drop_read_ahead(File& f) {
    // With 4096 bytes held and 100 used, the handle moves back by 3996. The indexes are cleared
    // first, so the buffer is empty even if the seek fails.
    long unread = static_cast<long>(f.filled - f.next);
    f.next = f.filled = 0;
    return unread == 0 || detail::seek_handle(f.fd, f.drive, -unread, SEEK_CUR) >= 0;
}

bool start_reading(File& f) {
    if (!f.can_read) {
        f.error = true;
        return false;
    }
    // Pending output must reach the file before the buffer is filled with input. A failed flush
    // has already set the error flags.
    if (f.state == File::State::writing && !flush_out(f)) return false;
    if (f.state != File::State::reading) f.next = f.filled = 0;
    f.state = File::State::reading;
    return true;
}

bool start_writing(File& f) {
    if (!f.can_write) {
        f.error = f.write_failed = true;
        return false;
    }
    // Without stepping back over the unread bytes, the output would land after the whole buffer
    // instead of where the program stopped reading.
    if (f.state == File::State::reading && !drop_read_ahead(f)) {
        f.error = f.write_failed = true;
        return false;
    }
    if (f.state != File::State::writing) f.filled = 0;
    f.state = File::State::writing;
    return true;
}

int raw_get(File& f) {
    if (f.next == f.filled) {
        // The end is remembered, so no further host read is made until fseek clears the flag, even
        // if the file has grown meanwhile.
        if (f.at_end) return EOF;
        long got = detail::read_handle(f.fd, f.drive, f.buffer.data(), buffer_size);
        if (got <= 0) {
            if (got < 0) f.error = true;
            else f.at_end = true;
            return EOF;
        }
        f.next = 0;
        f.filled = static_cast<std::size_t>(got);
    }
    return f.buffer[f.next++];
}

int stream_get(File& f) {
    if (!f.text) return raw_get(f);
    if (f.ctrl_z) return EOF;
    for (;;) {
        int c = raw_get(f);
        // Drops every CR, not just one before LF, so a lone CR in a text file does not reach the
        // program.
        if (c == '\r') continue;
        if (c == ctrl_z_byte) {
            f.ctrl_z = f.at_end = true;
            return EOF;
        }
        return c;
    }
}

bool raw_put(File& f, unsigned char c) {
    // A full buffer is written when the next byte arrives, so exactly 4096 bytes stay pending
    // until then or until a flush, seek or close.
    if (f.filled == buffer_size && !flush_out(f)) return false;
    f.buffer[f.filled++] = c;
    return true;
}

bool stream_put(File& f, unsigned char c) {
    if (f.text && c == '\n' && !raw_put(f, '\r')) return false;
    return raw_put(f, c);
}

}  // namespace

File* fopen(const char* path, const char* mode) {
    detail::OpenMode open_mode;
    bool binary = false;
    // The mode is checked before the open, so a bad one cannot create or truncate a file.
    if (!parse_mode(mode, open_mode, binary)) return nullptr;
    int drive = 0;
    int fd = detail::open_handle(path, open_mode, drive);
    if (fd < 0) return nullptr;
    auto* f = new File;
    f->fd = fd;
    f->drive = drive;
    f->can_read = open_mode.read;
    f->can_write = open_mode.write;
    f->append = open_mode.append;
    f->text = !binary;
    f->buffer.resize(buffer_size);
    open_files.insert(f);
    return f;
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, File* f) {
    // The division guards the multiplication below: size * count cannot wrap around once count <=
    // SIZE_MAX / size.
    if (!f || size == 0 || count == 0 || count > SIZE_MAX / size || !start_reading(*f)) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t wanted = size * count, done = 0;
    if (f->text) {
        for (int c; done < wanted && (c = stream_get(*f)) != EOF;) out[done++] = static_cast<unsigned char>(c);
        // Counts whole items: 10 bytes read with a size of 4 give 2, although the 2 bytes left
        // over are in the caller's buffer and consumed.
        return done / size;
    }
    while (done < wanted) {
        if (f->next == f->filled) {
            // Refills the buffer and takes its first byte; the rest is then copied in one block by
            // the code below.
            int c = raw_get(*f);
            if (c == EOF) break;
            out[done++] = static_cast<unsigned char>(c);
            continue;
        }
        std::size_t take = std::min(wanted - done, f->filled - f->next);
        std::copy(f->buffer.begin() + static_cast<long>(f->next), f->buffer.begin() + static_cast<long>(f->next + take),
                  out + done);
        f->next += take;
        done += take;
    }
    return done / size;
}

std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, File* f) {
    if (!f || size == 0 || count == 0 || count > SIZE_MAX / size || !start_writing(*f)) return 0;
    auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t wanted = size * count, done = 0;
    while (done < wanted && stream_put(*f, in[done])) ++done;
    // `done` counts the caller's bytes, so the CRs added in text mode do not show in the result.
    // Bytes still in the buffer count as written; a later failure shows at the flush or close.
    return done / size;
}

int fgetc(File* f) {
    if (!f || !start_reading(*f)) return EOF;
    return stream_get(*f);
}

int fputc(int c, File* f) {
    auto byte = static_cast<unsigned char>(c);
    if (!f || !start_writing(*f) || !stream_put(*f, byte)) return EOF;
    return byte;
}

int fseek(File* f, long offset, int whence) {
    if (!f || (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)) return -1;
    if (f->state == File::State::writing && !flush_out(*f)) return -1;
    // The host is ahead of the program by the unread bytes. With 4096 held, 100 used and an offset
    // of 10, the handle moves by 10 - 3996 = -3986 and ends at 110.
    if (f->state == File::State::reading && whence == SEEK_CUR) offset -= static_cast<long>(f->filled - f->next);
    f->next = f->filled = 0;
    f->state = File::State::idle;
    if (detail::seek_handle(f->fd, f->drive, offset, whence) < 0) return -1;
    f->at_end = f->ctrl_z = false;
    return 0;
}

long ftell(File* f) {
    if (!f) return -1;
    // In append mode the host moves to the end of the file at each write, so adding the pending
    // count to the present position could be wrong; writing first makes the position real.
    if (f->state == File::State::writing && f->append && !flush_out(*f)) return -1;
    long at = detail::seek_handle(f->fd, f->drive, 0, SEEK_CUR);
    if (at < 0) return -1;
    // Pending bytes include the CRs added in text mode: host position 100 with 10 bytes pending
    // gives 110.
    if (f->state == File::State::writing) return at + static_cast<long>(f->filled);
    if (f->state == File::State::reading) return at - static_cast<long>(f->filled - f->next);
    return at;
}

int fflush(File* f) {
    if (!f) {
        int result = 0;
        for (File* each : open_files)
            if (fflush(each) != 0) result = EOF;
        return result;
    }
    if (f->state == File::State::writing) return flush_out(*f) ? 0 : EOF;
    if (f->state == File::State::reading) {
        // Idle makes the next read or write start with an empty buffer from the position
        // drop_read_ahead restores.
        f->state = File::State::idle;
        return drop_read_ahead(*f) ? 0 : EOF;
    }
    return 0;
}

int fclose(File* f) {
    // erase compares the pointer without following it, so a stream already closed is refused
    // before its memory is touched.
    if (!f || !open_files.erase(f)) return EOF;
    bool flushed = flush_out(*f);
    // Done even after a failed flush, so the handle is released in every case; the three results
    // are joined afterwards.
    bool closed = detail::close_handle(f->fd, f->drive);
    bool failed = f->write_failed || !flushed || !closed;
    delete f;
    return failed ? EOF : 0;
}

}  // namespace dos
