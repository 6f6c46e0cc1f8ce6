// Working arrays of the polygon engine that keep their memory for the
// thread's next run.
//
// One engine run fills arrays of several megabytes for a large figure, and
// a union of many operands runs the engine many times. Memory freshly
// asked from the system is slow on its first touch, so an array that goes
// out of scope leaves its buffer with its thread (a few buffers per element
// type, at most kMaxKeptBytes each) and the next array of that type starts
// from it. Sanitizer builds keep nothing, so every run works on fresh,
// checked memory there.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class DCELWorkVector : public std::vector<T>
{
public:
    static constexpr size_t kMaxKeptBytes = size_t{64} << 20;
    static constexpr size_t kMaxKeptBuffers = 4;

    DCELWorkVector() { takeKept(); }
    explicit DCELWorkVector(size_t count)
    {
        takeKept();
        this->resize(count);
    }
    DCELWorkVector(size_t count, const T& value)
    {
        takeKept();
        this->assign(count, value);
    }
    DCELWorkVector(const DCELWorkVector&) = delete;
    DCELWorkVector& operator=(const DCELWorkVector&) = delete;
    ~DCELWorkVector() { giveBack(); }

    // Lets every buffer kept for this element type go.
    static void releaseKept() { std::vector<std::vector<T>>().swap(kept()); }

private:
    static std::vector<std::vector<T>>& kept()
    {
        thread_local std::vector<std::vector<T>> buffers;
        return buffers;
    }

    void takeKept()
    {
        std::vector<std::vector<T>>& buffers = kept();
        if (buffers.empty())
            return;
        // The largest kept buffer.
        size_t best = 0;
        for (size_t i = 1; i < buffers.size(); ++i)
            if (buffers[i].capacity() > buffers[best].capacity())
                best = i;
        this->swap(buffers[best]);
        buffers.erase(buffers.begin() + static_cast<std::ptrdiff_t>(best));
        this->clear();
    }

    void giveBack()
    {
#if !defined(__SANITIZE_ADDRESS__)
        const size_t capacity = this->capacity();
        if (capacity == 0 || capacity * sizeof(T) > kMaxKeptBytes)
            return;
        this->clear();
        std::vector<std::vector<T>>& buffers = kept();
        if (buffers.size() < kMaxKeptBuffers)
        {
            buffers.emplace_back();
            this->swap(buffers.back());
            return;
        }
        // Full: the smallest kept buffer gives way to a larger one.
        size_t smallest = 0;
        for (size_t i = 1; i < buffers.size(); ++i)
            if (buffers[i].capacity() < buffers[smallest].capacity())
                smallest = i;
        if (buffers[smallest].capacity() < capacity)
            this->swap(buffers[smallest]);
#endif
    }
};
