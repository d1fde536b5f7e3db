/*
 * Keeps secret bytes in a heap buffer that is wiped before it is freed. The object either owns
 * nothing, with a null pointer and zero sizes, or owns capacity_ + 1 bytes, the extra one for a
 * terminator. Growth goes through regrow, and old buffers are released through clear, so these two
 * carry the wiping rule for the rest.
 */
#include "crypto/secret_bytes.h"

#include <cstring>
#include <new>

void wipeString(std::string& text) noexcept {
    // Growing to the capacity keeps the buffer and zeroes its spare part;
    // then the rest goes.
    text.resize(text.capacity());
    wipeBytes(text.data(), text.size());
    text.clear();
}

SecretBytes::SecretBytes(std::string_view bytes) {
    append(bytes);
}

SecretBytes::SecretBytes(const uint8_t* data, size_t size) {
    append(std::string_view(reinterpret_cast<const char*>(data), size));
}

SecretBytes::SecretBytes(const SecretBytes& other) {
    append(other.view());
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacity_ = 0;
}

SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
    if (this != &other) {
        // The copy is made first, so if its allocation throws, this object keeps its old value.
        SecretBytes copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        // The old secret is wiped before its pointer is replaced; other is then emptied so that
        // only one object frees the buffer.
        clear();
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

SecretBytes::~SecretBytes() {
    clear();
}

// capacity must be at least size_. The new buffer is filled before clear wipes the old one, and
// the size is saved because clear resets it.
void SecretBytes::regrow(size_t capacity) {
    char* grown = new char[capacity + 1]; // a terminator, for the interfaces that want one
    if (size_ > 0) {
        memcpy(grown, data_, size_);
    }
    grown[size_] = '\0';
    const size_t size = size_;
    clear();
    data_ = grown;
    size_ = size;
    capacity_ = capacity;
}

void SecretBytes::reserve(size_t capacity) {
    if (capacity > capacity_) {
        regrow(capacity);
    }
}

void SecretBytes::append(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (size_ + bytes.size() > capacity_) {
        // Doubling keeps a byte-at-a-time reader from leaving many copies.
        const size_t wanted = size_ + bytes.size();
        // A full buffer of 16 grows to 32 for one more byte, but to 116 for a hundred. The old
        // buffer is gone afterwards, so bytes must not point into it.
        regrow(wanted > 2 * capacity_ ? wanted : 2 * capacity_);
    }
    memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    data_[size_] = '\0';
}

void SecretBytes::pop_back() noexcept {
    if (size_ > 0) {
        --size_;
        wipeBytes(data_ + size_, 1);
    }
}

void SecretBytes::resize(size_t size) {
    if (size <= size_) {
        if (data_ != nullptr) {
            wipeBytes(data_ + size, size_ - size);
        }
        size_ = size;
        return;
    }
    reserve(size);
    // The extra byte zeroes the terminator along with the new part.
    memset(data_ + size_, 0, size - size_ + 1);
    size_ = size;
}

void SecretBytes::clear() noexcept {
    if (data_ != nullptr) {
        // Wiping the full capacity, not just size_, also covers whatever longer content once stood
        // there.
        wipeBytes(data_, capacity_ + 1);
        delete[] data_;
    }
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

bool operator==(const SecretBytes& a, const SecretBytes& b) noexcept {
    if (a.size_ != b.size_) {
        return false;
    }
    // Differences are collected over the full length, so the time taken does not show where the
    // first one lies; unequal lengths return at once.
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size_; ++i) {
        differ |= static_cast<unsigned char>(a.data_[i] ^ b.data_[i]);
    }
    return differ == 0;
}
