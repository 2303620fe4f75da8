// A bounded mutation driver for the tests of input readers.
//
// Each reader's test gives a corpus of real inputs (what the writers of that
// input produce) and a check that runs the reader on one input and asserts
// its invariants.  The driver feeds every corpus entry unchanged first, then
// a fixed number of mutants drawn from a seeded generator: truncations,
// duplicated and removed ranges, splices of two entries, numbers replaced by
// huge or negative ones, embedded NUL bytes, random bytes and words, and
// tokens of the reader's own grammar.  The same seed gives the same inputs,
// so a failure names its round and can be replayed.
//
//   QEL_FUZZ_ROUNDS   mutants per reader (the test's own default otherwise);
//                     a longer run is this one variable away
//   QEL_FUZZ_SEED     the generator's seed (default fixed)
//
// A check that fails stops the run at that input and prints it as a C
// string literal, ready to become a regression case of the test.
#ifndef QELFUZZ_H
#define QELFUZZ_H

#include "qelgtest.h"

#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace qelfuzz {

inline int Rounds(int defaultRounds)
{
    const char* text = getenv("QEL_FUZZ_ROUNDS");
    if (text && *text) {
        long n = strtol(text, nullptr, 10);
        if (n >= 0 && n <= 100000000)
            return int(n);
    }
    return defaultRounds;
}

inline uint64_t Seed()
{
    const char* text = getenv("QEL_FUZZ_SEED");
    if (text && *text)
        return strtoull(text, nullptr, 10);
    return 20261227;
}

// xorshift64*: small, fast and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ull;
    }
    // A number in [0, n); 0 when n is 0.
    size_t Below(size_t n) { return n == 0 ? 0 : size_t(Next() % n); }
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

// The input as a C string literal (printable bytes as they are, the rest
// as octal escapes).
inline std::string Literal(const std::string& input)
{
    std::string out = "\"";
    for (unsigned char ch : input) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch >= 0x20 && ch < 0x7f) {
            out += char(ch);
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\%03o", ch);
            out += escape;
        }
    }
    return out + "\"";
}

class Mutator {
public:
    // `tokens`: words of the reader's grammar that a mutation may insert.
    Mutator(std::vector<std::string> corpus, std::vector<std::string> tokens, uint64_t seed)
        : m_corpus(std::move(corpus)), m_tokens(std::move(tokens)), m_random(seed)
    {
    }

    Random& Rng() { return m_random; }

    // One mutant: a corpus entry with one to four mutations.  `what` gets
    // their names.
    std::string Next(std::string* what)
    {
        std::string input = m_corpus[m_random.Below(m_corpus.size())];
        int count = 1 + int(m_random.Below(4));
        for (int i = 0; i < count; ++i) {
            const char* name = Mutate(input);
            if (what) {
                if (!what->empty())
                    *what += ",";
                *what += name;
            }
        }
        return input;
    }

private:
    size_t Point(const std::string& s) { return m_random.Below(s.size() + 1); }

    const char* Mutate(std::string& s)
    {
        static const char* const kNumbers[] = {"0", "-1", "4294967295", "4294967296", "2147483647",
                                               "-2147483648", "99999999999999999999", "65535", "65536",
                                               "1e309", "00000000000000000001"};
        static const uint32_t kWords[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 0x10000u, 1u};
        switch (m_random.Below(11)) {
        case 0: {
            s.resize(Point(s));
            return "truncate";
        }
        case 1: {
            size_t at = Point(s), length = m_random.Below(s.size() - at + 1);
            std::string piece = s.substr(at, length);
            int copies = 1 + int(m_random.Below(m_random.OneIn(8) ? 64 : 3));
            for (int i = 0; i < copies && s.size() < (1u << 20); ++i)
                s.insert(at, piece);
            return "duplicate";
        }
        case 2: {
            size_t at = Point(s);
            s.erase(at, m_random.Below(s.size() - at + 1));
            return "remove";
        }
        case 3: {
            const std::string& other = m_corpus[m_random.Below(m_corpus.size())];
            s = s.substr(0, Point(s)) + other.substr(m_random.Below(other.size() + 1));
            return "splice";
        }
        case 4: {
            // A run of digits, or any point when there is none, becomes a
            // huge, negative or boundary number.
            std::vector<size_t> starts;
            for (size_t i = 0; i < s.size(); ++i)
                if (isdigit((unsigned char)s[i]) && (i == 0 || !isdigit((unsigned char)s[i - 1])))
                    starts.push_back(i);
            const char* number = kNumbers[m_random.Below(sizeof kNumbers / sizeof kNumbers[0])];
            if (starts.empty()) {
                s.insert(Point(s), number);
            } else {
                size_t at = starts[m_random.Below(starts.size())], end = at;
                while (end < s.size() && isdigit((unsigned char)s[end]))
                    ++end;
                s.replace(at, end - at, number);
            }
            return "number";
        }
        case 5: {
            s.insert(Point(s), std::string(1 + m_random.Below(3), '\0'));
            return "nul";
        }
        case 6: {
            int count = 1 + int(m_random.Below(8));
            for (int i = 0; i < count && !s.empty(); ++i)
                s[m_random.Below(s.size())] = char(m_random.Next());
            return "bytes";
        }
        case 7: {
            std::string junk;
            for (size_t n = 1 + m_random.Below(16); n > 0; --n)
                junk += char(m_random.Next());
            s.insert(Point(s), junk);
            return "insert";
        }
        case 8: {
            // A binary word (in memory order) overwritten by a boundary value.
            if (s.size() < 4)
                return "word(short)";
            size_t at = m_random.Below(s.size() - 3);
            if (m_random.OneIn(2))
                at &= ~size_t(3);
            uint32_t word = kWords[m_random.Below(sizeof kWords / sizeof kWords[0])];
            size_t width = m_random.OneIn(2) ? 2 : 4;
            memcpy(&s[at], &word, width);
            return "word";
        }
        case 9: {
            if (m_tokens.empty())
                return "token(none)";
            s.insert(Point(s), m_tokens[m_random.Below(m_tokens.size())]);
            return "token";
        }
        default: {
            if (!s.empty())
                s[m_random.Below(s.size())] ^= char(1u << m_random.Below(8));
            return "bit";
        }
        }
    }

    std::vector<std::string> m_corpus;
    std::vector<std::string> m_tokens;
    Random m_random;
};

// Runs `check` on every corpus entry, then on `rounds` mutants.  The check
// asserts with gtest; the run stops at the first input that fails and
// prints it.  Answers the number of inputs checked.
inline int Run(const std::vector<std::string>& corpus, const std::vector<std::string>& tokens, int rounds,
               const std::function<void(const std::string&)>& check)
{
    Mutator mutator(corpus, tokens, Seed());
    int checked = 0;
    for (int round = -int(corpus.size()); round < rounds; ++round) {
        std::string what;
        std::string input = round < 0 ? corpus[size_t(round + int(corpus.size()))] : mutator.Next(&what);
        {
            SCOPED_TRACE(testing::Message() << "round " << round << " (" << (round < 0 ? "corpus" : what)
                                            << ", seed " << Seed() << ")");
            check(input);
        }
        ++checked;
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "the input that failed: " << Literal(input.substr(0, 4096))
                          << (input.size() > 4096 ? " (first 4096 bytes)" : "");
            break;
        }
    }
    return checked;
}

}  // namespace qelfuzz

#endif
