/** The shared UI kit: controls, overlays and market cells every feature builds on. */
export { Button, type ButtonProps, type ButtonVariant, type ButtonSize } from './Button';
export { IconButton, type IconButtonProps } from './IconButton';
export { Spinner } from './Spinner';
export { TextField, FieldMessage, describedBy, type TextFieldProps } from './TextField';
export { EmptyState, ErrorState } from './StateViews';
export { Dialog, DialogTitle, DialogClose, type DialogProps } from './Dialog';
export { Popover, type PopoverProps } from './Popover';
export { Menu, MenuItem, MenuLabel, MenuSeparator, type MenuProps } from './Menu';
export { Tooltip } from './Tooltip';
export { Tabs, TabList, Tab, TabPanel } from './Tabs';
export { PriceCell, ChangeCell, CompactAmountCell, TimeAgoCell } from './market/MarketCells';
export { directionOf, formatSignedFixed, formatChange, DIRECTION_CLASS, type Direction } from './market/marketFormat';
export { cx } from './classNames';
