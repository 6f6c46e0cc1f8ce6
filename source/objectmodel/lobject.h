// lobject: the base class of every persistent object of a plan.
//
// It holds no data. It is a wide virtual interface with safe answers,
// through which the program reads and writes objects, draws them in plan
// and in previews, measures and picks them, moves, copies and deletes them,
// walks their children, reports their materials and schedule columns, keeps
// their 3D data up to date and moves them between plans and floors. Each
// class overrides what it needs; every other class gets the neutral answer
// of the base. Type dispatch beyond these operations goes through the
// 16-bit type id (which) or through visitors (objectmodel/Visitor.h).
//
// The virtual operations are declared in the order of the virtual table;
// derived classes append their own after the last one here. Keep the order.
//
// The header only forward-declares the types of other subsystems that
// appear in the signatures; include their own headers to call them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Direction2D.h"
#include "geometry/Direction3.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "geometry/Segment2D.h"
#include "layers/LayerObject.h"
#include "materials/materialListAPI.h"
#include "objectmodel/AtrInterface.h"
#include "objectmodel/Visitor.h"

class baseIOStream;
class pictIO;
class drawingContext;
class VadreView;
class basePlan;
class plan;
class Document;
class managedDocument;
class Edit;
class EditBehavior;
class editEntry;
class FindInfoQuery;
class Face;
class plan3D;
class genPlanInfo;
class libElement;
class SymbolPool;
class ObjectHolder;
class ArcGeometry;
class EditRecord;
class schedule;
class fontObj;
class dimenMark;
class MaterialTransferRecord;
class MaterialObject;
class matRecord;
class privilegedObject;
class OptionalId;
class ArchitecturalBlockComponent;
class BlockHolder;
class GenPropInfo;
class GenPropSelection;
class PlotLineArray;
class SnapPointRecord;
class SnapQuery;
class BoundingBox3D;
class transform;
class transform3;
class TwoThreeTrans;
class rgbColor;
class cabinetSpec;
class FillInterface;
class objectLabelRef;
class EditSurface;
class wxDC;
struct IntRect;
class wxWindow;
template <class T>
class SparsePtrArray;

// The placement axes of an object: an origin and three unit axes.
struct PlacementAxes
{
    Location3 origin;
    Direction3 xAxis{1.0, 0.0, 0.0, 1.0, true};
    Direction3 yAxis{0.0, 1.0, 0.0, 1.0, true};
    Direction3 zAxis{0.0, 0.0, 1.0, 1.0, true};
};

// A kind of query answered by lobject::queryByKind. Kinds are shared
// records compared by identity.
struct QueryKind
{
    const char* name;
};
// The kind whose answer is the object's edge count (lobject::numEdges).
const QueryKind& edgeCountQueryKind();

class lobject : public BaseVisitable<void>, public materialListAPI, public LayerObject, public Attrib::AtrInterface
{
public:
    // Material-slot id of a slot the object does not have.
    static constexpr int16_t noMaterialSlot = -32768;
    // Material-slot id of a slot on which the objects of a multi-object
    // edit disagree.
    static constexpr int16_t mixedMaterialSlot = -32765;
    // Program string that names an object of unknown kind.
    static constexpr int32_t unknownObjectStringId = 6000;

    lobject() = default;
    // There is nothing to copy: the copy builds the bases only.
    lobject(const lobject&) : BaseVisitable<void>(), materialListAPI(), LayerObject(), Attrib::AtrInterface() {}
    lobject& operator=(const lobject&) { return *this; }

    // ---- Persistence --------------------------------------------------------
    ~lobject() override;
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    // Reads the object's fields and returns the stream. The base skips 4
    // bytes when the stream's version is below 300.
    virtual baseIOStream& read(baseIOStream& stream);
    // Writes the object's fields and returns the stream; the base writes
    // nothing.
    virtual baseIOStream& write(baseIOStream& stream) const;
    // Reads the records that follow the object's own record in an old record
    // file (pushing back one that is not its own).
    virtual void readTrailingRecords(pictIO& file);
    // After the body was read from a record stream (old-file conversions).
    virtual baseIOStream& afterRecordRead(baseIOStream& stream);
    // After the body was written to a record stream.
    virtual baseIOStream& afterRecordWrite(baseIOStream& stream);
    // After the object record was read or written.
    virtual void afterRead(baseIOStream& stream);
    virtual void afterWrite(baseIOStream& stream);
    // Whether the object is written to files as a record of its own.
    virtual bool isStored() const;
    // True for the edit-area outline only.
    virtual bool isEditArea() const;
    // Refreshes the curve data of arcs.
    virtual void refreshCurve();
    // Reloads the object's external data (texture, image, library data).
    virtual void refreshFromFile();

    // ---- Library symbols ----------------------------------------------------
    // The symbol geometry pool of a library element; null for plain objects.
    virtual SymbolPool* getLibraryData() const;
    // For every child that carries a symbol, gathers the symbol's 3D model
    // and block into the pool.
    virtual void collectSymbolData(SymbolPool& pool, bool flag);
    // True when the same query is true for any child.
    virtual bool anyChildSymbolFlag() const;
    // Passes the library element on to the same operation of every child.
    virtual void setChildSymbolFlag(libElement* element);
    // Applies the operation to every child symbol.
    virtual void applyToChildSymbols(const std::function<void(lobject&)>& operation);
    // Sets the object's name (materials keep it as their source name).
    virtual void setName(const std::string& name);
    // Draws the object scaled into a device rectangle (previews).
    virtual void drawInRect(wxDC& device, const IntRect& rect);
    // Whether the object has a preview image of its own (line styles,
    // materials, plant images, moldings, billboards).
    virtual bool hasPreviewImage() const;
    // Passes one value on to the object's symbols or components.
    virtual void passToSymbols(int32_t value);

    // ---- Editing and manufacturer -------------------------------------------
    // True for managed objects (objects with an identity).
    virtual bool isEditable() const;
    // True for CAD objects that are managed and not part of a block.
    virtual bool isCadManaged() const;
    // Re-derives cached state after a change of placement.
    virtual void refreshDerivedData();
    // Applies a table of material-id replacements.
    virtual void remapMaterialIds(const int16_t* ids, int32_t count, bool flag);
    virtual const OptionalId* getManufacturerKey() const;
    virtual void setManufacturerKey(int32_t key);
    // True when the object has a manufacturer key whose catalogue entry
    // carries the manufacturer flag.
    virtual bool isManufacturerItem() const;
    // The same for a kind of query (the base ignores the kind).
    virtual bool isManufacturerItemFor(int32_t kind) const;
    // Forwards to isManufacturerItem.
    virtual bool hasManufacturerFlag() const;

    // ---- Drawing and extents ------------------------------------------------
    virtual void draw(drawingContext& ctx);
    // Clears the context's layer-selection cache, then draws.
    virtual void drawPlain(drawingContext& ctx);
    // Draws through the placement axes in 3D-aware views, plain otherwise.
    virtual void drawInContext(drawingContext& ctx, VadreView* view);
    // Draws the object into a dialog control.
    virtual void drawPreview(wxWindow& control, wxWindow* dialog, bool flag);
    // Forced shown, not forced hidden, else whether the layer is displayed.
    virtual bool isVisibleIn(drawingContext& ctx) const;
    virtual bool isForcedShown() const;
    virtual bool isForcedHidden() const;
    // Forwards to isForcedHidden.
    virtual bool isHiddenIn(drawingContext& ctx) const;
    // The object's extent in a view, mapped through the view's transform.
    virtual void getViewExtent(drawingContext& ctx, BoundingBox3D& box, const TwoThreeTrans& viewTransform) const;
    // The margin round the extent (line weight and line-style pattern).
    virtual double getDrawMargin(drawingContext& ctx, VadreView& view, int32_t layer) const;
    // Adds the object's extent to the box; nothing in the base.
    virtual void getExtent(drawingContext* ctx, BoundingBox3D& box) const;
    // The identity placement in the base.
    virtual PlacementAxes getPlacementAxes() const;
    // Adds the extent's centre (when asked) and corners to a snap record.
    virtual void getExtentSnapPoints(drawingContext& ctx, SnapPointRecord& record, bool withCentre) const;
    // Whether the object is shown in plan views (the dimension defaults are
    // not).
    virtual bool isShownInPlan() const;
    // A 3D-only object in a 3D context, or an object of the context's plan.
    virtual bool isInContextPlan(drawingContext& ctx) const;
    // Distance of a point to the object for picking; nothing in the base.
    virtual void pickTest(drawingContext& ctx, const Location& point, double& distance) const;
    // Kind 1 the whole extent inside the area, 2 the position inside, any
    // other kind the extent touching it.
    virtual bool isInArea(drawingContext& ctx, const std::vector<Location>& area, int32_t kind) const;
    // Answers a proximity search; 0 in the base.
    virtual int32_t find(FindInfoQuery& query);
    // The location given with messages about the object; a zero segment in
    // the base.
    virtual Segment2D getMessageLocation() const;

    // ---- Moving and reshaping -----------------------------------------------
    virtual void moveBy(const Location3& vector);
    // Two flag bits of CAD objects.
    virtual bool getFlagB4() const;
    virtual bool getFlagB5() const;
    // True for cabinets, fireplaces and curved walls.
    virtual bool hasCornerSnapCenters() const;
    // True for windows and doors.
    virtual bool isWindowOrDoor() const;
    virtual void setFlagB4(bool value);
    virtual void setFlagB5(bool value);
    // Moves by a vector given in a view (through offsetBy in views of type
    // 2, through moveBy otherwise).
    virtual void moveByInContext(VadreView& view, const Location3& vector);
    // Moves the object to the floor with the index; true on success.
    virtual bool moveToFloor(int32_t floorIndex);
    // Moves by (dx times length, dy times length, 0).
    virtual void offsetBy(const Direction2D& offset);
    // After a move (outlines, CAD objects, cabinets).
    virtual void afterMove();
    // A state bit of CAD objects, cabinets and billboards.
    virtual bool getStateFlag() const;
    // A per-object switch of texts, callouts and billboards.
    virtual bool getOrientationFlag() const;
    virtual void setOrientationFlag(bool value);
    virtual void transformBy(const transform& t);
    virtual void transformBy3D(const transform3& t);
    // Scales about a point by two factors.
    virtual void scaleBy(const Location& about, double xFactor, double yFactor);
    virtual void mirror(const Segment2D& line);
    // The mirror of whole-plan mirroring; forwards to mirror.
    virtual void mirrorInPlan(const Segment2D& line);
    // Forwards to mirror (outlines mirror only when their option allows).
    virtual void mirrorIfAllowed(const Segment2D& line);
    // Sets a size value (ovals, text).
    virtual void setSizeValue(double value);
    // True for the CAD objects.
    virtual bool isCadObject() const;
    // Number of edges or vertices.
    virtual int32_t numEdges() const;
    // The edge-count kind answers numEdges, any other kind 4.
    virtual int32_t queryByKind(const QueryKind& kind) const;
    // Moves an edit point (point, index, distance).
    virtual void moveEdge(const Location& point, int32_t index, double distance);
    // A segment of the object (CAD objects answer their axis); zero here.
    virtual Segment2D getEdgeSegment() const;
    // Whether a selected edge can be edited by itself.
    virtual bool canEditEdges() const;
    // Moves the start (0) or end (1) edit point to a point within an edit.
    virtual void setHandlePoint(Edit* edit, int32_t index, const Location& point);
    // An edit point by index; the position in the base.
    virtual Location getHandlePoint(int32_t index) const;
    // Whether the start and end can be moved one by one.
    virtual bool hasEditableEnds() const;
    // Sets the object from points picked in a context (lines, polylines,
    // roads); false in the base.
    virtual bool setFromPoints(drawingContext& ctx, const Location& first, const Location& second);
    // Whether a straight part can become an arc (lines, roads, stairs).
    virtual bool canBecomeArc(const editEntry& entry) const;
    // Inserts a vertex (polylines, lines, shapes, connections).
    virtual void insertVertexAt(Edit* edit, int32_t index, const Location& point);
    // Whether the outline is smooth (splines, shapes).
    virtual bool isSmoothOutline() const;
    virtual bool isCurved() const;
    // Forwards to isEndStraight(0).
    virtual bool isStartStraight() const;
    // Whether end k is straight; true in the base.
    virtual bool isEndStraight(int32_t end) const;
    // Forwards to makeCurvedAt(point, 0).
    virtual lobject* makeCurvedThrough(const Location& point);
    // Number of arc segments; 0 in the base.
    virtual int32_t getArcSegmentCount() const;
    // Forwards to makeCurvedAtWith(point, index, 0).
    virtual lobject* makeCurvedAt(const Location& point, int32_t index);
    // The object that carries the new arc; null in the base.
    virtual lobject* makeCurvedAtWith(const Location& point, int32_t index, int32_t mode);
    // setHandlePoint(edit, index, point), then answers the object.
    virtual lobject* moveHandle(ObjectHolder* holder, Edit* edit, int32_t index, const Location& point);
    // True for lines and outlines.
    virtual bool canHoldArcs() const;
    // Gives segment i an arc.
    virtual void setArcData(Edit* edit, int32_t index, const ArcGeometry& arc);
    // The same segment as getMessageLocation.
    virtual Segment2D getSegmentInfo() const;
    // The arc of segment i (from the end when fromEnd is 1).
    virtual void getArcData(Edit* edit, int32_t fromEnd, int32_t index, ArcGeometry& arc) const;
    // True for lines, circles and outlines.
    virtual bool hasEditableVertices() const;
    virtual void moveVertex(drawingContext& ctx, int32_t index, const Location& point, bool flag);
    // True for boxes and outlines.
    virtual bool hasCornerHandles() const;
    // True for outlines.
    virtual bool isPolyOutline() const;
    // Takes an edit record; the base only lets it go.
    virtual void adoptEditRecord(std::shared_ptr<EditRecord> record);
    // True for boxes.
    virtual bool isBoxObject() const;
    // The placement point: for 3D-only objects the position projected
    // through the view, else the position.
    virtual Location getPlacementPoint(VadreView* view) const;

    // ---- Copies and the change chain ----------------------------------------
    // A new copy owned by the caller; null in the base.
    virtual lobject* copy() const;
    // A copy for a plan; the base makes the plain copy.
    virtual lobject* copyForPlan(basePlan* target) const;
    // The plain copy in a counted handle.
    virtual std::shared_ptr<lobject> copyShared() const;
    // Rebuild hooks of roofs.
    virtual void prepareRebuild();
    virtual void completeRebuild();
    // Refresh hook of walls.
    virtual void updateWallLinks();
    // Hook with the plan (outlines, openings).
    virtual void syncToPlan(basePlan* target);
    // After a paste (cabinets, wall corners); the base lets the list go.
    virtual void afterPaste(std::unique_ptr<std::vector<lobject*>> pasted);
    // Outline clean-up hook (outlines, roads).
    virtual void simplifyOutline(int32_t mode);
    // Neighbour hook of cabinets.
    virtual void updateNeighbors(basePlan* target);
    // After a change: tells the document, runs changed(2) and passes the
    // notice on to a parent; nothing when quiet.
    virtual void notifyChanged(EditBehavior* edit, bool quiet);
    // Follow-up hook of dimension lines.
    virtual void syncLinked();
    // Unless 3D is frozen: rebuilds the 3D of the object and its dependents.
    virtual void rebuild3DWithDependents();
    // Runs the rebuild with dependents; answers 0.
    virtual int32_t changed(int32_t flags);
    // After-edit hook (CAD objects, openings, cabinets, rooms).
    virtual void afterEdit(EditBehavior* edit);
    // Writes the object into a record file when it is stored.
    virtual void writeToRecordFile(pictIO& file);

    // ---- Names, plans and the materials list --------------------------------
    // Program string naming the object's kind; 6000 in the base.
    virtual int32_t getNameStringId() const;
    // The help topic string id; 6000 in the base.
    virtual int32_t getHelpTopicId() const;
    // The program string of getNameStringId.
    virtual std::string getNameText() const;
    // Sets a text by index (walls, rooms, windows).
    virtual void setTextAt(int32_t index, const std::string& text);
    // Whether the object registers with the plan that owns it.
    virtual bool isRegistered() const;
    virtual basePlan* getBasePlanPtr() const;
    // The object's materials-list row (must be overridden where called).
    virtual matRecord& getMaterialRecord();
    // Whether the object keeps a cached materials-list row.
    virtual bool hasMaterialRecord() const;
    // The text of one schedule column for the object.
    virtual std::string getScheduleColumnText(const schedule& table, int32_t column) const;
    // The text of a schedule column of the kind: "!!1 " for kind 0, "!!2 "
    // for kind 1, fields of the materials-list row for kinds 9, 12, 13, 14,
    // the sizes for 15 to 17, the description for 26, empty for any other
    // kind (user columns, above 99, need their schedule's column name).
    std::string getScheduleColumnTextOfKind(int32_t kind);
    // Whether the object takes a schedule number.
    virtual bool takesScheduleNumber() const;
    // True for plant objects (symbol cabinets and symbol objects ask their
    // symbol).
    virtual bool isPlant() const;
    // A schedule state bit of openings, cabinets and electrical items.
    virtual bool getScheduleFlag() const;
    virtual std::string getDescription() const;
    // Whether the object's layer is displayed in the context.
    virtual bool isLayerDisplayed(drawingContext& ctx) const;
    // The layer of the object's label (must be overridden where called).
    virtual int32_t getLabelLayer() const;
    // The position of the object's label (must be overridden where called).
    virtual std::pair<double, double> getLabelPosition() const;
    int32_t getLayer() const override;
    // Sets the label position (openings, cabinets, electrical items).
    virtual void setLabelPosition(const Location& position, int32_t mode);
    // Carries document-level resources (blocks, meshes, materials) over to
    // the new plan of a plan-transfer record.
    virtual void transferToDocument(MaterialTransferRecord& record);
    // Passes the object and the value to the record's plan, when given.
    virtual void registerInTransfer(MaterialTransferRecord* record, int32_t value);
    // The category code of the object (and its index in the owner); not
    // supported in the base: reports 314010020 and answers -1.
    virtual int32_t getCategoryCode(int32_t& index) const;
    // Points a dimension mark read from an old file at what it measures.
    virtual void reattachDimensionMark(dimenMark& mark, int32_t fileVersion);
    // Draws the temporary dimensions of an edit (openings, cabinets).
    virtual void drawTemporaryDimensions(drawingContext& ctx);
    // Adds the temporary dimensions of an edit (outlines, CAD objects,
    // walls).
    virtual void addEditDimensions(Edit* edit, basePlan* target, int32_t mode);
    // Collects the points that dimensions measure (CAD objects, cabinets,
    // walls).
    virtual void collectDimensionPoints(std::vector<Location>& points, int32_t mode) const;
    // The plan segment: sets notFound to 1 and answers a zero position with
    // the unit direction (1, 0).
    virtual Segment2D getPlanSegment(int32_t& notFound) const;
    // The value stored for the object in the map, or 0.
    virtual int32_t countForKey(const std::map<const lobject*, int32_t>& counts) const;
    // Whether the object has an identity (is a managed object).
    virtual bool isManaged() const;
    // Switches the object's own values, or its default values, to metric
    // (true) or imperial (false).
    virtual void switchUnits(bool metric);
    virtual void switchDefaultUnits(bool metric);
    // When the program's unit mode differs from the object's (metric),
    // switches both to the program's mode.
    virtual void switchUnitsIfNeeded(bool metric);
    // The plot lines of the object in a 3D build; null in the base.
    virtual PlotLineArray* buildPlotLines(plan3D& store);
    virtual bool hasOwnPlotLines() const;
    virtual bool skipsPlotLines() const;
    // The children that carry materials; the children in the base.
    virtual int32_t getMaterialChildCount() const;
    virtual lobject* getMaterialChild(int32_t index);
    virtual const lobject* getMaterialChildConst(int32_t index) const;
    // A sub-object by kind (cabinets, stairs).
    virtual lobject* getSubObjectByKind(int32_t kind) const;
    // The library symbol for a library kind (cabinets, doors).
    virtual lobject* getLibrarySymbol(int32_t kind) const;
    // Whether the object carries a library symbol.
    virtual bool hasLibrarySymbol() const;
    virtual int32_t getLibrarySymbolKind() const;
    // After being taken into, or out of, the library.
    virtual void afterLibraryImport();
    virtual void afterLibraryExport();
    virtual int32_t getChildCount() const;
    // The owner object, the controlling object and the CAD part; null here.
    virtual lobject* getOwnerObject() const;
    virtual lobject* getControllingObject() const;
    virtual lobject* getCADPart() const;
    virtual lobject* getChildAt(int32_t index) const;

    // ---- Faces and general properties ---------------------------------------
    // Appends the sub-objects that carry the face's material in a slot.
    virtual void collectFaceParts(int32_t slot, const Face& face, std::vector<lobject*>& parts) const;
    // The component a face belongs to.
    virtual lobject* getFacePart(const Face& face) const;
    virtual void setFaceSpec(const Face& face, int32_t spec);
    virtual int32_t getFaceCount() const;
    virtual lobject* getFaceObject(int32_t index) const;
    virtual void setFaceMaterial(int32_t face, int16_t material);
    // Marks the symbols the object uses.
    virtual void markUsedSymbols(std::vector<bool>& used) const;
    // A zero record of five doubles (start, unit direction and length all 0).
    virtual Segment2D getReferenceSegment() const;
    virtual double getElevation() const;
    virtual bool hasElevation() const;
    virtual GenPropSelection* getGeneralPropertyList(Edit* edit);
    virtual GenPropInfo getGeneralProperty(int32_t index) const;
    virtual void setGeneralProperty(drawingContext* ctx, int32_t index, const GenPropInfo& value);
    virtual GenPropSelection* selectMatching(GenPropSelection& properties);
    // Whether the object matches another of its class for the
    // general-property edit (openings, rooms).
    virtual bool isSimilarTo(const lobject& other) const;

    // ---- Materials ----------------------------------------------------------
    virtual void transferMaterials(MaterialTransferRecord& record, basePlan* target);
    // The material of a face (doors); null in the base.
    virtual lobject* getFaceMaterial(int32_t face) const;
    virtual bool hasFaceMaterials() const;
    virtual bool isReadOnly() const;
    // Forwards to isReadOnly.
    virtual bool isMaterialLocked() const;
    virtual lobject* getMaterialSlotTable() const;
    // Material id of a slot; noMaterialSlot in the base.
    virtual int16_t getMaterialSlotId(const genPlanInfo* defaults, int32_t slot) const;
    virtual void setMaterialSlotId(int32_t slot, int16_t id);
    // The id a slot shows when it has no material of its own.
    virtual int16_t getDefaultMaterialSlotId(const genPlanInfo* defaults, int32_t slot) const;
    // Collects the object's material texts.
    virtual void collectMaterialTexts(std::vector<std::string>& texts) const;
    virtual int32_t getMaterialSlotCount() const;
    virtual std::string getMaterialSlotName(int32_t slot) const;
    virtual void setMaterialSlotName(int32_t slot, const std::string& name);
    virtual void collectUsedMaterialIds(const genPlanInfo* defaults, std::set<int16_t>& ids) const;
    // The manufacturer flag as a bool.
    virtual bool getManufacturerFlag() const;
    // The material slot of a face; -1 when the object does not decide.
    virtual int32_t getFaceSlot(const Face& face) const;
    virtual void copyMaterialsFrom(const genPlanInfo* defaults, const lobject& other);
    virtual void collectAllMaterialIds(const genPlanInfo* defaults, std::set<int16_t>& ids) const;
    // Whether another object has the same contents; the base reports
    // 272002212 and answers false.
    virtual bool isEqualTo(const lobject& other) const;
    virtual bool isSpline() const;
    virtual bool isInSpline() const;

    // ---- Type, parents and position -----------------------------------------
    // The 16-bit type id; 0 in the base.
    virtual int16_t which() const;
    // The type id written into the record; which() in the base.
    virtual int16_t recordType() const;
    // The polyline (or other parent) that owns the object, or null.
    virtual lobject* getParentPolyline() const;
    virtual void setParentPolyline(lobject* parent);
    // The sub-objects whose 3D is updated with the object's own.
    virtual void collect3DParts(std::vector<lobject*>& parts);
    // The top-most owner through the parent polylines (the object itself
    // without one).
    virtual lobject* getTopParent();
    // Places the object at a point with a unit direction.
    virtual void placeAt(const Location& point, const Direction2D& direction);
    // The object that stands for it in lists; itself in the base.
    virtual lobject* getRepresentative();
    // The object that owns the materials of its faces; itself in the base.
    virtual lobject* getMaterialOwner();
    // Both answer the position in the base.
    virtual Location getBasePoint() const;
    virtual Location getReferencePoint() const;
    // The reference point; (0, 0) in the base.
    virtual Location getPosition() const;
    // Appends the points offered for relative references (the position).
    virtual void getAttachPoints(std::vector<Location>& points) const;
    // Takes over settings from an object of the same class.
    virtual void adoptPlacementFrom(const lobject& other);
    virtual void removeFromPlan();
    virtual bool canPlaceIn(basePlan* target) const;
    // Copies the object into the context's plan at a point.
    virtual lobject* placeCopyAt(drawingContext& ctx, const Location& point, bool switchUnits);
    // Tells the object the plan it was placed into (terrain objects).
    virtual void placedIntoPlan(basePlan* target);
    // Runs the object's specification dialog; above 0 when confirmed.
    virtual int32_t openDialog(Edit* edit, wxWindow* parent);
    // Called on each object of a selection before it is deleted.
    virtual void aboutToDelete(Edit* edit);
    // Rebuilds, updates attached dimensions, removes from the plan and
    // deletes the object.
    virtual void deleteFromPlan();
    virtual SparsePtrArray<lobject*>* getSubObjectList() const;
    // Appends the non-null entries of that list; answers how many.
    virtual int32_t collectSubObjects(std::vector<lobject*>& objects) const;
    virtual void collectEditTargets(Edit* edit, std::vector<lobject*>& targets, int32_t mode);
    // Asks the plan to redraw the object (mode 2, erase).
    virtual void redrawInPlan(basePlan& target);
    // Defaults hook (cabinets, room parameters).
    virtual void applyDefaults(const genPlanInfo* defaults);
    virtual objectLabelRef* getLabelRef() const;
    // Plan hook (footprints, dimension lines).
    virtual void updateFromPlan(basePlan* target);
    // A flag bit of CAD objects.
    virtual bool isCadListSolid() const;
    // The catalogue part of the object, or null.
    virtual privilegedObject* asPrivilegedObject();
    virtual MaterialObject* asMaterialObject();
    // A hidden distributed child, or a part of an architectural block.
    virtual bool isGroupMember() const;
    virtual bool isArchitecturalBlock() const;
    // Whether the object may stand on a floor without a host (a free
    // placement); none may unless its class says so.
    virtual bool mayBeFree() const;
    // Appends the object itself.
    virtual void appendTo(std::vector<lobject*>& objects);
    virtual void attachSymbolsToDocument(Document& document);
    virtual ArchitecturalBlockComponent* getBlockComponent() const;
    virtual BlockHolder* getOwningBlock() const;
    virtual bool hasBlockComponent() const;

    // ---- 3D -----------------------------------------------------------------
    virtual bool is3DOnly() const;
    // Not 3D-only.
    virtual bool isShownIn2D() const;
    virtual void build3DFaces(plan3D& store);
    virtual bool isFaceVisibleInView(const Face& face, VadreView& view) const;
    // Unless already built, updates the 3D of every collected part.
    virtual void update3D(bool built);
    virtual void collectDependents(std::vector<lobject*>& dependents);
    virtual bool takesPartInOverlap() const;
    virtual void refreshSurfaces();
    // The program's current default of the shared 16-bit setting.
    virtual int16_t getCurrentSettingValue() const;
    // That program-wide default (0 until it is set).
    static int16_t& currentSharedSetting();
    // Applies the shared setting (attachToPlan passes its value and 0).
    virtual void applySharedSetting(int16_t value, int32_t flag);
    virtual EditSurface* getEditSurface() const;
    // The parent polyline's answer; false without one.
    virtual bool is3DFrozen() const;
    virtual bool isHiddenDistributedChild() const;
    virtual bool canReparent() const;
    virtual bool acceptsReparent() const;
    // No architectural-block component, or one without an owner.
    virtual bool isFreeOfBlock() const;
    // A shared predicate over views (the view's option and a window flag,
    // see ViewFilter): the views in which the object is drawn. The base
    // answers ViewFilter::planViews().
    virtual const std::function<bool(const VadreView&)>& getViewFilter() const;
    // Not 3D-only.
    virtual bool isShownInPlanViews() const;
    virtual void refreshSymbols();
    // Whether the object has a materials-list component.
    virtual bool hasMaterialRows() const;
    virtual bool isLayoutObject() const;

    // ---- Edit permissions ---------------------------------------------------
    virtual bool canMove() const;
    // The same type id.
    virtual bool isSameType(const lobject& other) const;
    virtual bool canRotate() const;
    // Not the manufacturer flag.
    virtual bool canResize() const;
    virtual bool canCopy() const;
    virtual bool canAddToLibrary() const;
    virtual bool canReplaceFromLibrary() const;
    // Whether the cabinet settings have their flag clear.
    virtual bool acceptsCabinetSpec(const cabinetSpec& spec) const;
    virtual bool canDelete() const;
    virtual bool isRedrawable() const;
    // The owner is a floor plan.
    virtual bool isFloorObject() const;
    virtual bool bumpsCadObjects() const;
    virtual bool bumpsOpenings() const;
    virtual bool bumpsPlanObjects() const;
    virtual bool bumpsWalls() const;
    virtual void beforeDelete(Edit* edit);
    virtual void beginEdit();
    virtual void endEdit();
    virtual bool isSelectable() const;
    virtual void collectContained(std::vector<lobject*>& contained);
    virtual void adjustSnapQuery(SnapQuery& query);
    virtual int32_t getStatusCode() const;
    // Forwards to getStatusCode.
    virtual int32_t getStatusArgument() const;
    virtual bool refusesSharedDialog() const;
    // The shared default font.
    virtual const fontObj* getDefaultFont() const;
    virtual void setFont(const fontObj& font);
    // Number of the room containing the object's position, or -1.
    virtual int32_t getRoomNumber(plan* floor, const Location& point) const;
    virtual bool hasFont() const;
    virtual bool isSymbolObject() const;
    virtual bool is3DObject() const;
    virtual bool is3DSolid() const;
    virtual void clearModified();
    // Same type id and same layer (true for itself, false for null).
    virtual bool isSameTypeAndLayer(const lobject* other) const;
    virtual void setColorRecord(const rgbColor& color, bool useDefault);
    // The default colour in the base.
    virtual const rgbColor& getColorRecord() const;
    virtual void setFillStyle(int16_t style);
    virtual void setLayoutPage(int32_t page);
    virtual bool isShownInScene() const;
    virtual bool canOpenDialog() const;
    virtual bool hasLabel() const;
    // Resize step of cabinets.
    virtual bool usesResizeIncrement() const;
    virtual double getResizeIncrement() const;
    virtual FillInterface* getFillInterface();
    virtual bool isRoofPlane() const;
    // Names of the files the object refers to; none in the base.
    virtual std::vector<std::string> collectReferencedFiles() const;
    // False for holes of other outlines.
    virtual bool isStandalone() const;
    // Moves a registered managed object to another identity manager.
    virtual void setIDManager(managedDocument* destination);
    virtual void moveToPlan(basePlan* target, basePlan* previous);
    virtual void registerWithPlan(basePlan* target);
    // Moves the object so that its position becomes the point.
    virtual void moveTo(const Location3& point, VadreView* view);
    // The layout tag: 1 for plan objects (a layout accepts those), CAD
    // objects keep their own.
    virtual int32_t getLayoutTag() const;
    // Acceptance of a partner for joining and for editing together.
    virtual bool acceptsPartner(const lobject& other) const;
    virtual bool acceptsEditPartner(const lobject& other) const;

    // ---- Non-virtual helpers ------------------------------------------------
    // Registers the object with a plan and moves its identity to the plan's
    // identity manager (null detaches).
    void reregister(basePlan* target);
    void attachToPlan(basePlan* target, basePlan* previous);
    void moveToManager(managedDocument* destination);
    void reparent(lobject* newParent, basePlan* explicitPlan, basePlan* newPlan, drawingContext* ctx);
    void reparent(lobject* newParent, basePlan* newPlan);
    void addExtentTo(drawingContext* ctx, BoundingBox3D& box) const;
    IntRect getDeviceRect(drawingContext& ctx, const TwoThreeTrans& viewTransform) const;
    // The manufacturer key, or a shared key with id -1.
    const OptionalId& getManufacturer() const;
    // Reports a message code with the object's location (and argument).
    void reportError(int32_t code, const std::string* argument = nullptr) const;
    lobject* copyIntoPlan(basePlan* target, const Location& point, bool move) const;
    lobject* copyForPlanAttached(basePlan* target) const;
    void rotateBy(double angle);
    void mergeMaterialsWith(const genPlanInfo* defaults, const lobject& other);
    void getMaterialIdList(const genPlanInfo* defaults, std::vector<int16_t>& ids) const;
    void setMaterialIdList(const std::vector<int16_t>& ids);
    bool sameMaterialsAs(const lobject& other) const;
    void getMaterialTexts(std::vector<std::string>& texts) const;
    bool isEquivalentTo(const lobject& other) const;
    bool canConnectWith(const lobject& other) const;
    bool canEditWith(const lobject& other) const;

    // The owner when it is a plan of class T, else null.
    template <class T>
    T* getBasePlanPtrAs() const
    {
        return dynamic_cast<T*>(getBasePlanPtr());
    }

    // 2.5 in imperial mode (16 subunits per inch), else 6.0.
    static double unitDefaultSpacing();
};
