"""Drawings and sprinkler pipes from Python, through the headless host and the pipe module."""
from typing import Any, Iterator, Literal, Optional, Sequence, Tuple, Union

Point = Tuple[float, float, float]
Vector = Tuple[float, float, float]
PointLike = Sequence[float]

PIPE_FIELDS: Tuple[str, ...]
"""The names of every pipe field, in the order of the field table."""

class Error(Exception):
    """A refusal by the host or the pipe module; the drawing is as it was before the call."""
    status: str
    """The host's status name, for example 'eInvalidInput'."""

class Entity:
    """An entity of a drawing's model space."""
    @property
    def handle(self) -> str:
        """The handle, as hexadecimal text ('2A')."""
    @property
    def type(self) -> str:
        """The runtime class name, for example 'ziruzUvod' or 'AcDbLine'."""
    @property
    def layer(self) -> str:
        """The layer's name."""
    @property
    def color(self) -> int:
        """The colour index (0 by block, 256 by layer)."""
    @property
    def erased(self) -> bool:
        """Whether the entity is erased."""
    def listing(self) -> str:
        """The entity's listing, as the program's `list` prints it."""
    def grips(self) -> list[Point]:
        """The grip points."""
    def move_grips(self, indices: Sequence[int], offset: PointLike) -> None:
        """Moves the grips of these indices by the offset."""
    def copy(self) -> "Entity":
        """A copy in the same space, made by the host's copy command; returns the copy."""
    def erase(self) -> None:
        """Erases the entity (undo brings it back)."""
    def unerase(self) -> None:
        """Brings an erased entity back."""
    def move(self, offset: PointLike) -> None:
        """Moves the entity by (dx, dy, dz)."""
    def rotate(self, degrees: float, centre: PointLike = (0.0, 0.0, 0.0)) -> None:
        """Rotates the entity about the Z axis through the centre."""
    def scale(self, factor: float, base: PointLike = (0.0, 0.0, 0.0)) -> None:
        """Scales the entity about the base point; a factor of 0 is refused."""
    def mirror(self, first: PointLike, second: PointLike) -> None:
        """Mirrors the entity in the vertical plane through the two points."""

class PipeProperties:
    """A pipe's extra properties (NAME;value; items), by name; names ignore case."""
    def __getitem__(self, name: str) -> str: ...
    def __setitem__(self, name: str, value: str) -> None: ...
    def __contains__(self, name: str) -> bool: ...
    def get(self, name: str, default: Optional[str] = None) -> Optional[str]: ...

class Pipe(Entity):
    """A pipe. Its fields are attributes under their own names, read and written through the
    pipe's own accessors, so derived fields (midpoint, length, cut length, texts) follow. Points
    and vectors are (x, y, z) tuples, objects their handle text or None. A refused value raises
    cadhost.Error and leaves the pipe unchanged; a value of the wrong type raises TypeError."""
    def copy(self) -> "Pipe": ...
    def fields(self) -> dict[str, Any]:
        """Every field and its value."""
    @property
    def props(self) -> PipeProperties:
        """The extra properties as a mapping of str to str."""
    StartPoint: Point
    EndPoint: Point
    MidPoint: Point
    TextLoc: Point
    StrLengthLoc: Point
    StrDiamLoc: Point
    RNTextLoc: Point
    SpVect: Vector
    EpVect: Vector
    Diameter: float
    Length: float
    CutLength: float
    StrDiamHeight: float
    StrDiamWidth: float
    StrLenHeight: float
    StrLenWidth: float
    SpCutBack: float
    EpCutBack: float
    SpTakeOut: float
    EpTakeOut: float
    IPValue: float
    Rise: float
    Run: float
    RNTextRot: float
    RNSymbolRot: float
    SwapEnds: float
    GolfScore: float
    C_Factor: int
    HeadsFed: int
    ReadyToElevate: int
    RNSymbol: int
    IsCompGEN: int
    ShowDispInfo: int
    ShowACR: int
    ShowALR: int
    Version: int
    Line_Main: int
    TextColor: int
    SpIsTBM: int
    EpIsTBM: int
    DiamVisible: int
    LenVisible: int
    IsRN: int
    ElevationDetMethod: int
    Override: int
    StrDiam: str
    StrLength: str
    StrCutLength: str
    PipeType: str
    SectionId: str
    DisplayInfo: str
    AdditionalCalcReference: str
    AdditionalListReference: str
    SpEndPrep: str
    EpEndPrep: str
    AllowSlope: bool
    IsCoupling: bool
    IsNonFlowing: bool
    HadXdata: bool
    SpFit: Optional[str]
    EpFit: Optional[str]
    HydErr: Optional[str]
    DefLineId: Optional[str]
    hColor: int
    PipeNumber: int
    PipeColor: str
    TextStyle: Optional[str]
    TwinID: Optional[str]
    Color: int
    Layer: str
class Drawing:
    """A drawing: open with cadhost.open(), make with cadhost.new(). Use it in a `with` block to
    close it at the end."""
    def __enter__(self) -> "Drawing": ...
    def __exit__(self, *exc: Any) -> None: ...
    def close(self) -> None:
        """Closes the drawing; its entities can no longer be used."""
    @property
    def closed(self) -> bool: ...
    @property
    def file_name(self) -> str:
        """The file the drawing was opened from, if any."""
    @property
    def units(self) -> Literal["imperial", "metric"]:
        """'metric' when USERR1 is above 1."""
    def save(self, path: str) -> None:
        """Saves by ending (.cadb or .dxf); a failed save leaves the old file whole."""
    def entities(self, pipes_only: bool = False, erased: bool = False) -> list[Entity]:
        """The entities of model space in drawing order (Pipe for pipes)."""
    def pipes(self) -> list[Pipe]:
        """The pipes of model space."""
    def __iter__(self) -> Iterator[Entity]: ...
    def __len__(self) -> int: ...
    def get(self, handle: str) -> Optional[Entity]:
        """The entity of this handle, or None."""
    def __getitem__(self, handle: str) -> Entity: ...
    def add_pipe(self, start: PointLike, end: PointLike, diameter: float,
                 kind: Union[int, Literal["main", "line"]] = 2) -> Pipe:
        """A new pipe set up from two points, a size and a kind, as the script's `pipe` command
        makes it. A diameter above 30 is refused with eInvalidInput."""
    def add_layer(self, name: str, color: Optional[int] = None, off: Optional[bool] = None,
                  plot: Optional[bool] = None) -> None:
        """Makes the layer, or changes it: colour 1 to 255, off, plottable."""
    def add_linetype(self, name: str, dashes: Sequence[float]) -> None:
        """A linetype: positive lengths are dashes, negative ones gaps."""
    def undo(self, count: int = 1) -> None:
        """Takes back the last operations, one each; eNothingToUndo when there are none."""
    def listing(self) -> str:
        """The listing of every entity, as `cadhost list` prints it."""
    def schedule(self) -> dict[str, Any]:
        """The pipe schedule, as `cadhost schedule --format json` gives it: {'units': 'in' or 'mm',
        'pipes': one dict per pipe, 'totals': one dict per kind and size}."""
    def variable(self, name: Literal["USERR1", "USERR2", "LUNITS", "LUPREC"]) -> float: ...
    def set_variable(self, name: Literal["USERR1", "USERR2", "LUNITS", "LUPREC"], value: float) -> None: ...
    settings: list[str]
    """The drawing's pipe settings entry, its values as texts in the order the module reads them;
    setting it stores the entry and has the module read it again."""
    def regen(self, view: str = "plan") -> None:
        """Draws every entity along the view, as a screen would; grips follow the last view drawn."""
    def render(self, path: Optional[str] = None, view: str = "plan", width: int = 1600,
               height: int = 1200) -> Optional[bytes]:
        """Draws model space along the view (plan, front, side, iso or 'x,y,z'): to a PNG, SVG or
        PDF file by its ending, or, without a path, returns PNG bytes."""
    def _repr_png_(self) -> bytes: ...

def new(units: Literal["imperial", "metric"] = "imperial") -> Drawing:
    """A new drawing; 'metric' sets USERR1 to 25.4 so sizes and lengths read in millimetres."""

def open(path: str) -> Drawing:
    """Opens a .cadb or .dxf drawing."""

def audit(path: str) -> dict[str, Any]:
    """Checks a drawing file without changing it: file, format, loaded, records, entities,
    proxies, damaged, dangling and findings (each a dict of kind, handle and text)."""
