// A small generic tree: nodes with a text id, data, a parent and children by id.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Orvane::Core {

// Children are owned by their parent; children enumerate in id order.
template <class T> class TreeNode {
public:
    using Children = std::map<std::string, std::shared_ptr<TreeNode>>;

    TreeNode(std::string id, T data) : id_(std::move(id)), data_(std::move(data)) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode() {
        for (auto& [id, child] : children_) child->parent_ = nullptr;  // children held elsewhere become roots
    }

    const std::string& GetID() const { return id_; }
    const T& GetData() const { return data_; }
    T& GetData() { return data_; }
    void SetData(T data) { data_ = std::move(data); }
    TreeNode* parent() const { return parent_; }

    // Throws std::out_of_range for an unknown id.
    TreeNode& GetChild(const std::string& id) const {
        auto it = children_.find(id);
        if (it == children_.end()) throw std::out_of_range("TreeNode '" + id_ + "' has no child '" + id + "'");
        return *it->second;
    }
    bool HasChild(const std::string& id) const { return children_.count(id) != 0; }

    // Moves the node under this one (out of its previous parent). Throws std::invalid_argument
    // when this node already has a child with that id.
    std::shared_ptr<TreeNode> AddChild(std::shared_ptr<TreeNode> node) {
        if (!node) throw std::invalid_argument("TreeNode::AddChild: no node");
        if (node->parent_ == this) return node;
        if (children_.count(node->id_))
            throw std::invalid_argument("TreeNode '" + id_ + "' already has a child '" + node->id_ + "'");
        for (const TreeNode* a = this; a; a = a->parent_)
            if (a == node.get()) throw std::invalid_argument("TreeNode::AddChild: a node cannot be its own descendant");
        std::shared_ptr<TreeNode> keep = node;  // the old parent may hold the last reference
        if (node->parent_) node->parent_->children_.erase(node->id_);
        node->parent_ = this;
        children_.emplace(node->id_, node);
        return keep;
    }

    // Depth-first, one line per node: its id after as many spaces as its depth.
    std::string ToString() const {
        std::string out;
        Build(out, 0);
        return out;
    }
    static std::string BuildString(const TreeNode& tree) { return tree.ToString(); }

    auto begin() const { return children_.begin(); }
    auto end() const { return children_.end(); }
    const Children& children() const { return children_; }

private:
    void Build(std::string& out, int depth) const {
        out.append(static_cast<size_t>(depth), ' ');
        out += id_;
        out += '\n';
        for (const auto& [id, child] : children_) child->Build(out, depth + 1);
    }

    std::string id_;
    T data_;
    TreeNode* parent_ = nullptr;
    Children children_;
};

}  // namespace Orvane::Core
