// Visitors: per-class operations on objects without more virtual
// operations on the classes themselves.
//
// A concrete visitor derives from BaseVisitor and from one Visitor<T> per
// class it handles (Visitor<const T> for visits through the const accept).
// A visitable class answers accept by visiting itself when the visitor is a
// Visitor of that class, and otherwise passes the visitor on to the accept
// of its visitable base class, as long as the visitor agrees to fall back
// (BaseVisitor::continueToBase). So a visitor is always visited as the most
// derived class it handles. The const and plain forms are separate: a
// Visitor<Line> is never used by a const accept, nor a Visitor<const Line>
// by a plain one.
#pragma once

class BaseVisitor
{
public:
    virtual ~BaseVisitor();
    // Whether a class that this visitor does not handle passes it on to its
    // base class. True here; a visitor that answers false stops the walk at
    // the first class it does not handle.
    virtual bool continueToBase();
};

template <class T, typename R = void>
class Visitor
{
public:
    virtual ~Visitor() = default;
    virtual R visit(T& object) = 0;
};

// The base of every visitable class (objects and edit behaviours).
template <typename R = void>
class BaseVisitable
{
public:
    virtual ~BaseVisitable() = default;
    virtual R accept(BaseVisitor& visitor) const = 0;
    virtual R accept(BaseVisitor& visitor) = 0;
};

namespace VisitorDispatch
{
// The plain accept of class C whose visitable base is Base:
//   void C::accept(BaseVisitor& v) { VisitorDispatch::visitOrPass<C, Base>(*this, v); }
template <class C, class Base>
void visitOrPass(C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<C>*>(&visitor)) {
        handler->visit(object);
        return;
    }
    if (visitor.continueToBase())
        object.Base::accept(visitor);
}

// The const accept of class C whose visitable base is Base.
template <class C, class Base>
void visitOrPass(const C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<const C>*>(&visitor)) {
        handler->visit(object);
        return;
    }
    if (visitor.continueToBase())
        object.Base::accept(visitor);
}

// The accept of a class at the root of a visitable tree: there is no base
// to pass an unhandled visitor to, so it is only asked whether it would
// fall back, and nothing is visited.
template <class C>
void visitRoot(C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<C>*>(&visitor)) {
        handler->visit(object);
        return;
    }
    (void)visitor.continueToBase();
}

template <class C>
void visitRoot(const C& object, BaseVisitor& visitor)
{
    if (auto* handler = dynamic_cast<Visitor<const C>*>(&visitor)) {
        handler->visit(object);
        return;
    }
    (void)visitor.continueToBase();
}
} // namespace VisitorDispatch

// Declares the two accept overrides of a visitable class; define them with
// QV_DEFINE_ACCEPT in the class's source file.
#define QV_DECLARE_ACCEPT()                                 \
    void accept(BaseVisitor& visitor) const override;      \
    void accept(BaseVisitor& visitor) override

#define QV_DEFINE_ACCEPT(Class, Base)                                           \
    void Class::accept(BaseVisitor& visitor) const                              \
    {                                                                           \
        ::VisitorDispatch::visitOrPass<Class, Base>(*this, visitor);            \
    }                                                                           \
    void Class::accept(BaseVisitor& visitor)                                    \
    {                                                                           \
        ::VisitorDispatch::visitOrPass<Class, Base>(*this, visitor);            \
    }
