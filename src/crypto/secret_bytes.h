// Bytes that must not outlive their use: passwords, passphrases, keys. The
// storage is wiped whenever it is given up (destruction, reassignment,
// growth into a larger buffer, clear), so a core dump or a swapped page
// holds no stale copy. Unlike std::string it never keeps bytes inside the
// object itself, where a wiping allocator would not see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Zeroes size bytes at data in a way the compiler may not drop as dead
// (explicit_bzero, SecureZeroMemory on Windows).
void wipeBytes(void* data, size_t size) noexcept;

// Wipes a std::string's whole buffer, its spare capacity included, and
// empties it: for the copies that an interface outside our own hands over
// as std::string.
void wipeString(std::string& text) noexcept;

class SecretBytes {
  public:
    SecretBytes() noexcept = default;
    explicit SecretBytes(std::string_view bytes);
    SecretBytes(const uint8_t* data, size_t size);
    SecretBytes(const SecretBytes& other);
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(const SecretBytes& other);
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes();

    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // Never null, so a view of an empty secret is a valid empty view.
    const char* data() const noexcept { return data_ ? data_ : ""; }
    char* data() noexcept { return data_ ? data_ : empty_; }
    const uint8_t* bytes() const noexcept { return reinterpret_cast<const uint8_t*>(data()); }
    std::string_view view() const noexcept { return {data(), size_}; }

    char operator[](size_t i) const noexcept { return data_[i]; }
    char& operator[](size_t i) noexcept { return data_[i]; }
    char back() const noexcept { return data_[size_ - 1]; }

    void append(std::string_view bytes);
    void push_back(char c) { append(std::string_view(&c, 1)); }
    // The byte taken off is wiped.
    void pop_back() noexcept;
    // Growth adds zero bytes; shrinking wipes what is cut off.
    void resize(size_t size);
    void reserve(size_t capacity);
    // Wipes and frees the storage.
    void clear() noexcept;

    // Over equal lengths the comparison takes the same time wherever the
    // bytes differ.
    friend bool operator==(const SecretBytes& a, const SecretBytes& b) noexcept;

  private:
    void regrow(size_t capacity);

    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    char empty_[1] = {}; // data() of an empty secret, written only as its terminator
};

// A run's working buffer, which may hold plaintext: wiped when it is
// freed, so that a decrypted text shown and wiped leaves no copy behind in
// memory the run gave up.
class WipedBuffer {
  public:
    explicit WipedBuffer(size_t size) : data_(new uint8_t[size]), size_(size) {}
    WipedBuffer(WipedBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;
    WipedBuffer& operator=(WipedBuffer&&) = delete;
    ~WipedBuffer() {
        wipeBytes(data_, size_);
        delete[] data_;
    }

    uint8_t* get() const noexcept { return data_; }
    uint8_t& operator[](size_t at) const noexcept { return data_[at]; }

  private:
    uint8_t* data_;
    size_t size_;
};
