#include "core/DrawQueue.h"

#include "core/Ticker.h"

void CDrawQueue::Insert(std::int32_t layer, CTicker* ticker)
{
    auto it = layers_.try_emplace(layer).first;
    Layer& l = it->second;
    ticker->DrawSlot = {this, &l, l.entries.size()};
    l.entries.push_back(ticker);
    ++waiting_;
    // A request for a layer below the one being painted is painted next.
    if (lowest_ == layers_.end() || layer < lowest_->first)
        lowest_ = it;
}

void CDrawQueue::Remove(CTicker* ticker)
{
    // A slot of another queue (a master of an earlier test, say) is not this queue's to touch.
    if (ticker->DrawSlot.queue != this)
        return;
    auto* l = static_cast<Layer*>(ticker->DrawSlot.layer);
    l->entries[ticker->DrawSlot.index] = nullptr;
    ticker->DrawSlot = {};
    if (--waiting_ == 0)
        Restart();
}

CTicker* CDrawQueue::TakeFirst()
{
    for (auto it = lowest_; it != layers_.end(); ++it) {
        Layer& l = it->second;
        while (l.next < l.entries.size()) {
            CTicker* ticker = l.entries[l.next++];
            if (!ticker)
                continue;
            lowest_ = it;
            ticker->DrawSlot = {};
            if (--waiting_ == 0)
                Restart();
            return ticker;
        }
    }
    return nullptr;
}

void CDrawQueue::Restart()
{
    // The lists keep their storage for the next frame.
    for (auto& [layer, l] : layers_) {
        l.entries.clear();
        l.next = 0;
    }
    lowest_ = layers_.end();
}
