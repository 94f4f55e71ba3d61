// The entries of a received list, keyed by what they name and kept in the order in which the client sent them. Some
// rules go by that order (the first friendly summon that was hit, the first quest token of a dialogue), and so does
// the order in which a cell records what a packet changed.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <list>
#include <map>
#include <stdexcept>
#include <utility>

namespace drelkan {

// Reads like a map of `Key` to `Entry`, iterates in the order of insertion. A key that comes again keeps its first
// place and takes the newer entry, as a map would.
template <typename Key, typename Entry>
class PacketEntries {
    using List = std::list<std::pair<const Key, Entry>>;

public:
    using value_type = typename List::value_type;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    PacketEntries() = default;
    PacketEntries(std::initializer_list<value_type> entries) {
        for (const auto& [key, entry] : entries) insert_or_assign(key, entry);
    }
    PacketEntries(const PacketEntries& other) {
        for (const auto& [key, entry] : other) insert_or_assign(key, entry);
    }
    // A list keeps its nodes when it moves, so the positions stay true.
    PacketEntries(PacketEntries&& other) noexcept { swap(other); }
    PacketEntries& operator=(PacketEntries other) noexcept {
        swap(other);
        return *this;
    }
    ~PacketEntries() = default;

    void swap(PacketEntries& other) noexcept {
        entries.swap(other.entries);
        positions.swap(other.positions);
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    iterator find(const Key& key) {
        const auto position = positions.find(key);
        return position == positions.end() ? entries.end() : position->second;
    }
    const_iterator find(const Key& key) const {
        const auto position = positions.find(key);
        return position == positions.end() ? entries.end() : const_iterator(position->second);
    }
    bool contains(const Key& key) const { return positions.contains(key); }
    Entry& at(const Key& key) { return const_cast<Entry&>(std::as_const(*this).at(key)); }
    const Entry& at(const Key& key) const {
        const auto position = positions.find(key);
        if (position == positions.end()) throw std::out_of_range("no such entry in the packet");
        return position->second->second;
    }
    // Appends a default entry for a new key.
    Entry& operator[](const Key& key) { return emplace(key, Entry{}).first->second; }

    // Appends the entry, unless the key is there already.
    std::pair<iterator, bool> emplace(const Key& key, Entry entry) {
        const auto [position, isNew] = positions.try_emplace(key);
        if (isNew) position->second = entries.emplace(entries.end(), key, std::move(entry));
        return {position->second, isNew};
    }
    std::pair<iterator, bool> insert_or_assign(const Key& key, Entry entry) {
        if (const auto position = positions.find(key); position != positions.end()) {
            position->second->second = std::move(entry);
            return {position->second, false};
        }
        return emplace(key, std::move(entry));
    }

    iterator erase(const_iterator position) {
        positions.erase(position->first);
        return entries.erase(position);
    }
    std::size_t erase(const Key& key) {
        const auto position = positions.find(key);
        if (position == positions.end()) return 0;
        entries.erase(position->second);
        positions.erase(position);
        return 1;
    }

private:
    List entries;
    std::map<Key, iterator> positions;
};

}  // namespace drelkan
