// Containers: list editing and iteration, node blocks, and array growth,
// insertion and removal.
#include "qelgtest.h"
#include "fxcore.h"

#include <string>

namespace {

// The list's texts joined with "," from head to tail, checked against the
// walk from tail to head.
std::string Join(const CStringList& list)
{
    // GetNext and GetPrev return the element at pos and then move pos on, so pos turns null after
    // the last element and ends each loop.
    std::string forward, backward;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    {
        // The comma depends on text already gathered, so both walks agree only for lists of
        // non-empty texts, which is what the tests here use.
        if (!forward.empty())
            forward += ",";
        forward += (LPCSTR)list.GetNext(pos);
    }
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
    {
        std::string s = (LPCSTR)list.GetPrev(pos);
        // This walk meets the last element first, so each text goes in front of what is gathered:
        // "c", then "b,c", then "a,b,c".
        backward = backward.empty() ? s : s + "," + backward;
    }
    // An ASSERT_ macro cannot be used in a function that returns a value; this one marks the test
    // failed and the text is still returned.
    EXPECT_EQ(forward, backward);
    return forward;
}

std::string Join(const CStringArray& array)
{
    std::string s;
    // The separator is chosen by index rather than by whether s is empty, so empty elements stay
    // visible: "s2", "", "", "end" gives "s2,,,end".
    for (int i = 0; i < array.GetSize(); ++i)
        s += (i ? "," : "") + std::string((LPCSTR)array[i]);
    return s;
}

}  // namespace

TEST(CStringList, EditingKeepsBothDirectionsLinked)
{
    CStringList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
    // Positions kept from here must stay usable while neighbours are added. The five calls build
    // b; a,b; a,b,d; a,b,c,d; a,b,c,d,e.
    POSITION posB = list.AddTail("b");
    list.AddHead("a");
    POSITION posD = list.AddTail("d");
    list.InsertBefore(posD, "c");
    list.InsertAfter(posD, "e");
    EXPECT_EQ("a,b,c,d,e", Join(list));
    EXPECT_EQ(5, list.GetCount());
    EXPECT_STREQ("a", (LPCSTR)list.GetHead());
    EXPECT_STREQ("e", (LPCSTR)list.GetTail());

    EXPECT_EQ(posB, list.Find("b"));
    EXPECT_EQ(nullptr, list.Find("b", posB));  // search starts after posB
    // Indexes count from zero, so 3 is "d" in a,b,c,d,e. Both 5, equal to the count, and -1 give a
    // null position.
    EXPECT_EQ(posD, list.FindIndex(3));
    EXPECT_EQ(nullptr, list.FindIndex(5));
    EXPECT_EQ(nullptr, list.FindIndex(-1));

    list.SetAt(posB, "B");
    // The node goes back to the list here, so posD must not be used after this call.
    list.RemoveAt(posD);
    EXPECT_EQ("a,B,c,e", Join(list));
    EXPECT_STREQ("a", (LPCSTR)list.RemoveHead());
    EXPECT_STREQ("e", (LPCSTR)list.RemoveTail());
    EXPECT_EQ("B,c", Join(list));

    // With a null position, InsertBefore adds at the head and InsertAfter at the tail.
    list.InsertBefore(nullptr, "head");
    list.InsertAfter(nullptr, "tail");
    EXPECT_EQ("head,B,c,tail", Join(list));

    // Four elements become eight. A copy that ran until it met the tail would chase the nodes it
    // is adding and never end.
    list.AddTail(&list);  // a list appended to itself doubles once
    EXPECT_EQ("head,B,c,tail,head,B,c,tail", Join(list));
    CStringList other;
    other.AddTail("x");
    other.AddTail("y");
    // The added block keeps its own order: x,y lands in front, not y,x.
    list.AddHead(&other);
    EXPECT_EQ("x,y,head,B,c,tail,head,B,c,tail", Join(list));

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ("", Join(list));
    list.AddTail("again");
    EXPECT_EQ("again", Join(list));
}

TEST(CObList, NodesComeFromBlocksAndRemovedNodesAreReused)
{
    // Nodes of one block lie at equal distances; a removed node is the next
    // one handed out.
    CObList list(3);
    // The cast makes the null an element pointer. The stored value does not matter here; the test
    // looks only at which node each call hands out.
    POSITION p0 = list.AddTail((CObject*)nullptr);
    POSITION p1 = list.AddTail((CObject*)nullptr);
    POSITION p2 = list.AddTail((CObject*)nullptr);
    // A POSITION is treated as the node's address, and the char pointers make the differences
    // count bytes.
    const char* c0 = reinterpret_cast<const char*>(p0);
    const char* c1 = reinterpret_cast<const char*>(p1);
    const char* c2 = reinterpret_cast<const char*>(p2);
    EXPECT_EQ(c1 - c0, c2 - c1);
    EXPECT_GT(c1 - c0, 0);
    POSITION p3 = list.AddTail((CObject*)nullptr);  // a second block
    EXPECT_EQ(4, list.GetCount());

    list.RemoveAt(p1);
    EXPECT_EQ(p1, list.AddHead((CObject*)nullptr));
    // Freed nodes come back last in, first out: p3 is freed before p0, so the next two additions
    // receive p0 and then p3.
    list.RemoveAt(p3);
    list.RemoveAt(p0);
    EXPECT_EQ(p0, list.AddTail((CObject*)nullptr));
    EXPECT_EQ(p3, list.AddTail((CObject*)nullptr));
    EXPECT_EQ(4, list.GetCount());
}

TEST(CObList, HoldsPointersWithoutOwningThem)
{
    CObList list(10);
    CObject* pObjects[3];
    // The loop variable is a reference so that each new pointer also lands in pObjects, which
    // stays responsible for deleting it.
    for (CObject*& p : pObjects)
    {
        p = new CObList;
        list.AddTail(p);
    }
    // Both calls return positions, so equality means the same node and not just the same stored
    // pointer.
    EXPECT_EQ(list.Find(pObjects[1]), list.FindIndex(1));
    EXPECT_EQ(nullptr, list.Find(&list));
    POSITION pos = list.GetHeadPosition();
    for (CObject* p : pObjects)
        EXPECT_EQ(p, list.GetNext(pos));
    list.RemoveAll();
    for (CObject* p : pObjects)
    {
        EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObList)));  // still alive
        delete p;
    }
    // With a block size of 1 each AddHead needs a fresh block. Adding at the head reverses the
    // order, so the last value, 4, is first.
    CPtrList ptrs(1);
    int values[4] = {1, 2, 3, 4};
    for (int& v : values)
        ptrs.AddHead(&v);
    EXPECT_EQ(&values[3], ptrs.GetHead());
    EXPECT_EQ(&values[0], ptrs.GetTail());
}

TEST(CStringArray, GrowsInsertsAndRemovesInPlace)
{
    CStringArray array;
    // The upper bound is the size minus one, hence -1 for an empty array.
    EXPECT_EQ(-1, array.GetUpperBound());
    for (int i = 0; i < 100; ++i)
    {
        CString s;
        s.Format("s%d", i);
        EXPECT_EQ(i, array.Add(s));  // texts survive every reallocation
    }
    EXPECT_STREQ("s0", (LPCSTR)array[0]);
    EXPECT_STREQ("s99", (LPCSTR)array.GetAt(99));
    array.SetSize(3);
    EXPECT_EQ("s0,s1,s2", Join(array));

    // The third argument is a repeat count: "x" fills slots 1 and 2, and "s1" moves from 1 to 3.
    array.InsertAt(1, "x", 2);
    EXPECT_EQ("s0,x,x,s1,s2", Join(array));
    // The size is 5, so slots 5 and 6 become the gap and the array ends with 8 elements.
    array.InsertAt(7, "end");  // past the end: the gap holds empty texts
    EXPECT_EQ("s0,x,x,s1,s2,,,end", Join(array));
    array.RemoveAt(1, 2);
    EXPECT_EQ("s0,s1,s2,,,end", Join(array));
    array.RemoveAt(3, 2);
    EXPECT_EQ("s0,s1,s2,end", Join(array));

    array.SetAtGrow(5, "five");
    EXPECT_EQ("s0,s1,s2,end,,five", Join(array));
    // Slot 0 already exists, so the size stays 6 and only its text is replaced.
    array.SetAtGrow(0, array[5]);  // an element of the array itself
    EXPECT_EQ("five,s1,s2,end,,five", Join(array));

    CStringArray other;
    other.Add("a");
    other.Add("b");
    array.InsertAt(1, &other);
    EXPECT_EQ("five,a,b,s1,s2,end,,five", Join(array));
    // Append returns the index of the first added element, which is the old size, 8. The source is
    // the array itself, so its size must be read before it grows to 16.
    EXPECT_EQ(8, array.Append(array));
    EXPECT_EQ(16, array.GetSize());
    array.Copy(other);
    EXPECT_EQ("a,b", Join(array));
    array.FreeExtra();
    EXPECT_EQ("a,b", Join(array));
    array.RemoveAll();
    EXPECT_EQ(0, array.GetSize());
}

TEST(CWordArray, NewElementsStartZero)
{
    CWordArray words;
    words.SetSize(4, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, words[i]);
    // Slot 2 is made non-zero before it is cut off, so a stale value would show if regrowing did
    // not clear it.
    words[2] = 0xFFFF;
    words.SetSize(2);
    words.SetSize(5);  // regrown slots are zero again
    EXPECT_EQ(0, words[2]);

    CDWordArray dwords;
    dwords.Add(0xDEADBEEF);
    dwords.InsertAt(0, 7u);
    EXPECT_EQ(7u, dwords[0]);
    EXPECT_EQ(0xDEADBEEFu, dwords.GetAt(1));
    EXPECT_EQ(dwords.GetData()[1], dwords.ElementAt(1));

    CObArray objects;
    objects.SetSize(3);
    EXPECT_EQ(nullptr, objects[2]);
    CPtrArray ptrs;
    // Storing at index 2 of an empty array gives size 3, with null in slots 0 and 1.
    ptrs.SetAtGrow(2, &objects);
    EXPECT_EQ(nullptr, ptrs[0]);
    EXPECT_EQ(&objects, ptrs[2]);
}
