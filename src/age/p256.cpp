/*
 * Does P-256 arithmetic through libgcrypt, taking and giving plain byte arrays. Each public
 * function builds its own Curve context, so calls share no state here. Bytes become MPIs through
 * fromBytes, points pass the curve check in setPoint, and results return to fixed width through
 * toBytes. multiply and sharedX both go through multiplyPoint, which refuses a scalar outside 1 to
 * n - 1 before multiplying.
 */
#include "age/p256.h"

#include "age/gcrypt_primitives.h"

#include <gcrypt.h>

#include <cstring>

namespace age::p256 {

namespace {

constexpr const char* kCurve = "NIST P-256";

// One curve context and the MPIs a call needs, released with it.
class Curve {
  public:
    // initCrypto has to come before the first libgcrypt call. On failure ctx_ stays null, which
    // multiplyPoint, decompress and valid test for before they use the curve.
    Curve() {
        initCrypto();
        if (gcry_mpi_ec_new(&ctx_, nullptr, kCurve) != 0) {
            ctx_ = nullptr;
        }
    }
    ~Curve() {
        if (ctx_ != nullptr) {
            gcry_ctx_release(ctx_);
        }
    }
    // A copy would release the same context twice; Mpi and Point forbid copying for the same
    // reason.
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;

    gcry_ctx_t ctx() const { return ctx_; }
    // A copy, for the caller to release (the library copies its own values
    // whatever it is asked).
    gcry_mpi_t param(const char* name) const { return gcry_mpi_ec_get_mpi(name, ctx_, 1); }

  private:
    gcry_ctx_t ctx_ = nullptr;
};

// Owns one MPI and releases it on every return path; a null value is fine, as gcry_mpi_release
// ignores it.
struct Mpi {
    gcry_mpi_t value = nullptr;
    explicit Mpi(gcry_mpi_t v = nullptr) : value(v) {}
    ~Mpi() { gcry_mpi_release(value); }
    Mpi(const Mpi&) = delete;
    Mpi& operator=(const Mpi&) = delete;
};

struct Point {
    gcry_mpi_point_t value = gcry_mpi_point_new(0);
    ~Point() { gcry_mpi_point_release(value); }
    Point() = default;
    Point(const Point&) = delete;
    Point& operator=(const Point&) = delete;
};

// Reads an unsigned big-endian number. The caller owns the result, which is null when the scan
// fails; secret asks libgcrypt to hold it in secure memory.
gcry_mpi_t fromBytes(const uint8_t* bytes, size_t size, bool secret = false) {
    gcry_mpi_t mpi = nullptr;
    if (gcry_mpi_scan(&mpi, GCRYMPI_FMT_USG, bytes, size, nullptr) != 0) {
        return nullptr;
    }
    if (secret) {
        gcry_mpi_set_flag(mpi, GCRYMPI_FLAG_SECURE);
    }
    return mpi;
}

// Big-endian, left-padded to size bytes.
bool toBytes(gcry_mpi_t mpi, uint8_t* out, size_t size) {
    size_t written = 0;
    uint8_t buffer[kScalarSize];
    // The print drops leading zero bytes, so written may be below size: a 31-byte value in a
    // 32-byte field gets one zero in front. A value longer than the buffer makes the print fail.
    if (gcry_mpi_print(GCRYMPI_FMT_USG, buffer, sizeof buffer, &written, mpi) != 0 ||
        written > size) {
        return false;
    }
    memset(out, 0, size - written);
    memcpy(out + size - written, buffer, written);
    wipe(buffer, sizeof buffer);
    return true;
}

// Needs a curve whose ctx() is not null. The bytes are 0x04, then x and y of 32 bytes each.
bool setPoint(const Curve& curve, const uint8_t point[kPointSize], Point& out) {
    if (point[0] != 0x04) {
        return false;
    }
    Mpi x(fromBytes(point + 1, kScalarSize));
    Mpi y(fromBytes(point + 1 + kScalarSize, kScalarSize));
    Mpi one(gcry_mpi_set_ui(nullptr, 1));
    if (x.value == nullptr || y.value == nullptr) {
        return false;
    }
    // libgcrypt holds points in projective form; with z = 1 the coordinates are x and y
    // themselves.
    gcry_mpi_point_set(out.value, x.value, y.value, one.value);
    return gcry_mpi_ec_curve_point(out.value, curve.ctx()) != 0;
}

bool pointBytes(const Curve& curve, const Point& point, uint8_t out[kPointSize]) {
    Mpi x(gcry_mpi_new(0));
    Mpi y(gcry_mpi_new(0));
    // Brings the point back from projective to affine x and y, which the point at infinity does
    // not have.
    if (gcry_mpi_ec_get_affine(x.value, y.value, point.value, curve.ctx()) != 0) {
        return false; // the point at infinity
    }
    out[0] = 0x04;
    return toBytes(x.value, out + 1, kScalarSize) &&
           toBytes(y.value, out + 1 + kScalarSize, kScalarSize);
}

bool scalarUsable(const Curve& curve, gcry_mpi_t scalar) {
    Mpi n(curve.param("n"));
    return gcry_mpi_cmp_ui(scalar, 0) != 0 && gcry_mpi_cmp(scalar, n.value) < 0;
}

bool multiplyPoint(const Curve& curve, const uint8_t scalar[kScalarSize], const uint8_t* point,
                   Point& result) {
    if (curve.ctx() == nullptr) {
        return false;
    }
    Mpi k(fromBytes(scalar, kScalarSize, true));
    if (k.value == nullptr || !scalarUsable(curve, k.value)) {
        return false;
    }
    Point base;
    if (point == nullptr) {
        // Point's constructor has already allocated a value, so that is released before base takes
        // ownership of the copied generator.
        gcry_mpi_point_t g = gcry_mpi_ec_get_point("g", curve.ctx(), 1);
        gcry_mpi_point_release(base.value);
        base.value = g;
    } else if (!setPoint(curve, point, base)) {
        return false;
    }
    // The group has prime order, so a scalar from 1 to n - 1 times a curve point is never the
    // point at infinity.
    gcry_mpi_ec_mul(result.value, k.value, base.value, curve.ctx());
    return true;
}

} // namespace

bool decompress(const uint8_t compressed[kCompressedSize], uint8_t point[kPointSize]) {
    Curve curve;
    // The first byte gives the parity of y: 0x02 for even, 0x03 for odd.
    if (curve.ctx() == nullptr || (compressed[0] != 0x02 && compressed[0] != 0x03)) {
        return false;
    }
    Mpi prime(curve.param("p"));
    Mpi a(curve.param("a"));
    Mpi b(curve.param("b"));
    gcry_mpi_t p = prime.value;
    Mpi x(fromBytes(compressed + 1, kScalarSize));
    // An x of p or more would be a second encoding of a smaller one, so it is refused.
    if (x.value == nullptr || gcry_mpi_cmp(x.value, p) >= 0) {
        return false;
    }
    // y^2 = x^3 + a x + b; p = 3 mod 4, so a root is (y^2)^((p + 1) / 4).
    Mpi rhs(gcry_mpi_new(0));
    Mpi term(gcry_mpi_new(0));
    // rhs goes from x^2 to x^3, then gains a x from term and last b, reduced mod p at each step.
    gcry_mpi_mulm(rhs.value, x.value, x.value, p);
    gcry_mpi_mulm(rhs.value, rhs.value, x.value, p);
    gcry_mpi_mulm(term.value, a.value, x.value, p);
    gcry_mpi_addm(rhs.value, rhs.value, term.value, p);
    gcry_mpi_addm(rhs.value, rhs.value, b.value, p);
    Mpi exponent(gcry_mpi_new(0));
    // p + 1 is a multiple of 4, so the shift by 2 divides exactly. With a toy p = 7 the exponent
    // is 2: for y^2 = 2 the root is 2^2 = 4, and 4^2 = 16 is 2 mod 7.
    gcry_mpi_add_ui(exponent.value, p, 1);
    gcry_mpi_rshift(exponent.value, exponent.value, 2);
    Mpi y(gcry_mpi_new(0));
    gcry_mpi_powm(y.value, rhs.value, exponent.value, p);
    // No root: then y^2 is not the right side, and x is on no point.
    gcry_mpi_mulm(term.value, y.value, y.value, p);
    // In the same toy field, 3 gives 3^2 = 2, whose square 4 is not 3, so 3 has no root.
    if (gcry_mpi_cmp(term.value, rhs.value) != 0) {
        return false;
    }
    // The roots are y and p - y, and as p is odd, one is even and the other odd. With p = 7 and y
    // = 4, a prefix of 0x03 takes 3.
    if (gcry_mpi_test_bit(y.value, 0) != (compressed[0] & 1)) {
        gcry_mpi_sub(y.value, p, y.value);
    }
    point[0] = 0x04;
    return toBytes(x.value, point + 1, kScalarSize) &&
           toBytes(y.value, point + 1 + kScalarSize, kScalarSize) && valid(point);
}

bool valid(const uint8_t point[kPointSize]) {
    Curve curve;
    Point p;
    // The context is tested first because setPoint passes it to libgcrypt unchecked.
    return curve.ctx() != nullptr && setPoint(curve, point, p);
}

bool multiply(const uint8_t scalar[kScalarSize], const uint8_t* point, uint8_t out[kPointSize]) {
    Curve curve;
    Point result;
    return multiplyPoint(curve, scalar, point, result) && pointBytes(curve, result, out);
}

bool sharedX(const uint8_t scalar[kScalarSize], const uint8_t point[kPointSize],
             uint8_t x[kScalarSize]) {
    uint8_t product[kPointSize];
    const bool ok = multiply(scalar, point, product);
    if (ok) {
        // Skips the 0x04 byte. On failure x is left as it was.
        memcpy(x, product + 1, kScalarSize);
    }
    // product holds the shared secret, and y along with it.
    wipe(product, sizeof product);
    return ok;
}

void randomScalar(uint8_t scalar[kScalarSize]) {
    Curve curve;
    // Draws again instead of reducing mod n, which would favour small values. n lies so close to
    // 2^256 that about one draw in 2^32 is refused.
    for (;;) {
        randomBytes(scalar, kScalarSize);
        Mpi k(fromBytes(scalar, kScalarSize, true));
        if (k.value != nullptr && scalarUsable(curve, k.value)) {
            return;
        }
    }
}

} // namespace age::p256
