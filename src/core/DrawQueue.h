#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CDrawQueue;
class CTicker;

// Where a ticker waits in the draw queue, so that it can leave without a search.
struct CDrawQueueSlot {
    const CDrawQueue* queue = nullptr;  // the queue it waits in, if any
    void* layer = nullptr;
    std::size_t index = 0;
};

// The tickers that asked to be painted this frame: one list per draw layer, each in the order
// of the requests. Painted by ascending layer, then request order; a ticker asked for while the
// pass paints a higher layer is painted next, before the rest of that layer. Queuing, removing
// and painting cost the same for every ticker, however many there are.
class CDrawQueue {
public:
    void Insert(std::int32_t layer, CTicker* ticker);
    // Takes the ticker out, if it waits; no search.
    void Remove(CTicker* ticker);
    bool Empty() const { return waiting_ == 0; }
    std::size_t Count() const { return waiting_; }
    // Takes the next ticker out of the queue, in painting order; none when the queue is empty.
    CTicker* TakeFirst();

private:
    void Restart();

    struct Layer {
        std::vector<CTicker*> entries;  // none for a ticker taken out
        std::size_t next = 0;
    };
    std::map<std::int32_t, Layer> layers_;
    std::size_t waiting_ = 0;
    // The lowest layer that may still hold a waiting ticker.
    std::map<std::int32_t, Layer>::iterator lowest_ = layers_.end();
};
