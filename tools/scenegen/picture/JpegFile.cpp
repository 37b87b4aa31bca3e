// Baseline JPEG: the picture's colours (alpha dropped) as YCbCr without
// subsampling, the quantisation tables of the standard scaled by the
// quality, and the standard's example Huffman tables.
#include "PictureFiles.h"

#include <algorithm>
#include <cmath>

namespace picgen {
namespace {

// Entry k is the row-major index (row * 8 + column) of the k-th coefficient in coding order:
// kZigzag[2] is 8, the first column of the second row.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                         41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                         30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Both quantisation tables are in row-major order, like the output of forwardDct, and go through
// kZigzag when they are written to the file.
const int kLumaQuant[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

const int kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
                              99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// In the Bits arrays, entry n - 1 is the number of codes that are n bits long; the matching Values
// array lists the symbols in order of their codes, so the counts must add up to its size.
const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Code and length of every symbol of one Huffman table.
struct HuffmanCodes {
    uint16_t code[256] = {};
    // Stays 0 for a symbol that is not in the table, and BitWriter::put would then write nothing
    // for it.
    uint8_t length[256] = {};
};

// Numbers the codes upwards within one length and appends a zero bit when moving to the next, as a
// decoder does from the same counts. For kDcLumaBits, symbol 0 gets 00, symbols 1 to 5 get 010 to
// 110, and symbol 6 gets 1110.
HuffmanCodes buildCodes(const uint8_t bits[16], const uint8_t* values)
{
    HuffmanCodes codes;
    uint16_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < bits[length - 1]; ++i, ++k) {
            codes.code[values[k]] = code++;
            codes.length[values[k]] = uint8_t(length);
        }
        code = uint16_t(code << 1);
    }
    return codes;
}

int countValues(const uint8_t bits[16])
{
    int n = 0;
    for (int i = 0; i < 16; ++i) n += bits[i];
    return n;
}

// Packs bits into bytes, highest bit first, and appends each full byte to the caller's buffer,
// which must outlive the writer. Up to seven bits wait in m_Byte, so nothing else may be appended
// to the buffer until finish() has run.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : m_Out(out) {}
    // Writes the low `length` bits of `value`. A length of 0 writes nothing, which is what a value
    // of category 0 needs.
    void put(uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            m_Byte = uint8_t((m_Byte << 1) | ((value >> i) & 1));
            if (++m_Count == 8) flushByte();
        }
    }
    // Pads the last byte with one bits.
    void finish()
    {
        while (m_Count != 0) put(1, 1);
    }

private:
    void flushByte()
    {
        m_Out.push_back(m_Byte);
        // In coded data a 0xff would read as the start of a marker; the zero after it tells the
        // decoder that it is data.
        if (m_Byte == 0xff) m_Out.push_back(0); // byte stuffing
        m_Byte = 0;
        m_Count = 0;
    }
    Bytes& m_Out;
    uint8_t m_Byte = 0;
    int m_Count = 0;
};

// Bits needed for |value| and the value's form in them (negative values as
// ones' complement), as the entropy coding writes them.
void magnitude(int value, int& category, uint32_t& bits)
{
    int absolute = value < 0 ? -value : value;
    category = 0;
    while (absolute >> category) ++category;
    // 5 has category 3 and is written as 101; -5 becomes -5 + 8 - 1 = 2, written as 010. A leading
    // 0 bit thus marks a negative value. Zero has category 0 and no bits.
    bits = uint32_t(value < 0 ? value + (1 << category) - 1 : value) & ((1u << category) - 1);
}

// Transforms the rows first and then the columns of that result, which gives the two-dimensional
// DCT with far fewer multiplications. The factors sqrt(1/8) and 1/2 make it orthonormal: a block
// filled with 10 gives 80 in out[0] and, up to rounding, 0 elsewhere. The cosines are computed on
// the first call and kept.
void forwardDct(const double in[64], double out[64])
{
    static double cosines[8][8];
    static bool ready = false;
    if (!ready) {
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) cosines[x][u] = std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16.0);
        ready = true;
    }
    double rows[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            double sum = 0.0;
            for (int x = 0; x < 8; ++x) sum += in[y * 8 + x] * cosines[x][u];
            rows[y * 8 + u] = sum * (u == 0 ? std::sqrt(0.125) : 0.5);
        }
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            double sum = 0.0;
            for (int y = 0; y < 8; ++y) sum += rows[y * 8 + u] * cosines[y][v];
            out[v * 8 + u] = sum * (v == 0 ? std::sqrt(0.125) : 0.5);
        }
}

void putMarker(Bytes& out, uint8_t marker)
{
    out.push_back(0xff);
    out.push_back(marker);
}

void putSegment(Bytes& out, uint8_t marker, const Bytes& body)
{
    putMarker(out, marker);
    // The length field counts its own two bytes but not the marker, high byte first: the 14-byte
    // JFIF body below is announced as 16. The body may therefore hold at most 65533 bytes.
    const size_t length = body.size() + 2;
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(length));
    out.insert(out.end(), body.begin(), body.end());
}

// The high half of `classAndId` is 0 for a DC table and 1 for an AC table; the low half is the
// number by which the scan header refers to it.
void putHuffmanTable(Bytes& body, uint8_t classAndId, const uint8_t bits[16], const uint8_t* values)
{
    body.push_back(classAndId);
    body.insert(body.end(), bits, bits + 16);
    body.insert(body.end(), values, values + countValues(bits));
}

} // namespace

Bytes writeJpeg(const Raster& picture, int quality)
{
    // The lower bound also keeps the next line from dividing by zero.
    quality = std::min(100, std::max(1, quality));
    // Percentage applied to the standard tables: quality 50 gives 100 and leaves them as they are,
    // 25 gives 200 and doubles them, 100 gives 0 so that every entry is raised to 1.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    int quant[2][64];
    for (int i = 0; i < 64; ++i) {
        // An entry must be at least 1 because coefficients are divided by it, and at most 255
        // because it is stored in one byte. At quality 75 the scale is 50, and 16 becomes (800 +
        // 50) / 100 = 8.
        quant[0][i] = std::min(255, std::max(1, (kLumaQuant[i] * scale + 50) / 100));
        quant[1][i] = std::min(255, std::max(1, (kChromaQuant[i] * scale + 50) / 100));
    }
    // In `quant`, `dc` and `ac`, index 0 serves the luma component and index 1 both chroma
    // components. The table numbers in the headers below must agree with this.
    const HuffmanCodes dc[2] = {buildCodes(kDcLumaBits, kDcValues), buildCodes(kDcChromaBits, kDcValues)};
    const HuffmanCodes ac[2] = {buildCodes(kAcLumaBits, kAcLumaValues), buildCodes(kAcChromaBits, kAcChromaValues)};

    const int width = picture.width(), height = picture.height();
    Bytes out;
    putMarker(out, 0xd8);
    putSegment(out, 0xe0, Bytes{'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    Bytes tables;
    for (int t = 0; t < 2; ++t) {
        tables.push_back(uint8_t(t));
        for (int k = 0; k < 64; ++k) tables.push_back(uint8_t(quant[t][kZigzag[k]]));
    }
    putSegment(out, 0xdb, tables);
    // Frame header: 8 bits per sample, height before width, then three components, each with its
    // number, 1x1 sampling (0x11) and its quantisation table.
    putSegment(out, 0xc0,
               Bytes{8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 3, 1, 0x11, 0, 2,
                     0x11, 1, 3, 0x11, 1});
    Bytes huffman;
    putHuffmanTable(huffman, 0x00, kDcLumaBits, kDcValues);
    putHuffmanTable(huffman, 0x10, kAcLumaBits, kAcLumaValues);
    putHuffmanTable(huffman, 0x01, kDcChromaBits, kDcValues);
    putHuffmanTable(huffman, 0x11, kAcChromaBits, kAcChromaValues);
    putSegment(out, 0xc4, huffman);
    // Scan header: component 1 uses Huffman tables 0, components 2 and 3 use tables 1. The closing
    // 0, 63, 0 covers all coefficients in a single pass, as baseline requires.
    putSegment(out, 0xda, Bytes{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

    BitWriter bits(out);
    // Each component's DC value is coded as the difference from its previous block. The values run
    // on through the whole picture, since no restart markers are written.
    int previousDc[3] = {0, 0, 0};
    for (int by = 0; by < height; by += 8)
        for (int bx = 0; bx < width; bx += 8) {
            double block[3][64];
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Blocks past the edge repeat the last row and column.
                    const Rgba& p = picture.at(std::min(bx + x, width - 1), std::min(by + y, height - 1));
                    // The transform expects samples centred on zero, so luma is shifted by 128.
                    // The chroma formulas are centred already, because the usual offset of 128 is
                    // left out.
                    block[0][y * 8 + x] = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b - 128.0;
                    block[1][y * 8 + x] = -0.168736 * p.r - 0.331264 * p.g + 0.5 * p.b;
                    block[2][y * 8 + x] = 0.5 * p.r - 0.418688 * p.g - 0.081312 * p.b;
                }
            // With no subsampling, the decoder expects one block of each component in turn, in the
            // order of the scan header.
            for (int c = 0; c < 3; ++c) {
                const int table = c == 0 ? 0 : 1;
                double coefficients[64];
                forwardDct(block[c], coefficients);
                int zigzag[64];
                for (int k = 0; k < 64; ++k)
                    zigzag[k] = int(std::lround(coefficients[kZigzag[k]] / quant[table][kZigzag[k]]));

                int category = 0;
                uint32_t value = 0;
                // With divisors of at least 1 the DC values stay within -1024 to 1020, so a
                // difference needs at most category 11, the last one in kDcValues.
                magnitude(zigzag[0] - previousDc[c], category, value);
                previousDc[c] = zigzag[0];
                bits.put(dc[table].code[category], dc[table].length[category]);
                bits.put(value, category);

                int run = 0;
                for (int k = 1; k < 64; ++k) {
                    if (zigzag[k] == 0) {
                        ++run;
                        continue;
                    }
                    // A symbol has room for a run of up to 15 zeros; 0xf0 stands for 16 of them. A
                    // run of 35 is written as two 0xf0 codes, and the remaining 3 go into the
                    // symbol below.
                    while (run > 15) {
                        bits.put(ac[table].code[0xf0], ac[table].length[0xf0]);
                        run -= 16;
                    }
                    magnitude(zigzag[k], category, value);
                    // Zeros skipped in the high half, category in the low half: 3 zeros before a
                    // value of 2 give 0x32.
                    const int symbol = (run << 4) | category;
                    bits.put(ac[table].code[symbol], ac[table].length[symbol]);
                    bits.put(value, category);
                    run = 0;
                }
                // Zeros left over at the end are replaced by one end-of-block code, however many
                // there are. A block whose last coefficient is not zero gets none.
                if (run > 0) bits.put(ac[table].code[0x00], ac[table].length[0x00]);
            }
        }
    // The last partial byte must reach `out` before the end marker is appended.
    bits.finish();
    putMarker(out, 0xd9);
    return out;
}

} // namespace picgen
