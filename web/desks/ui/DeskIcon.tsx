/** The drawing of a desk's or template's icon name. */
import {
  Activity, Bitcoin, Briefcase, Building2, CalendarClock, ChartBar, Flag, Fuel, Globe, Landmark, Layers, Sun, TrendingUp, Zap, type LucideIcon,
} from 'lucide-react';
import { iconOf, type WorkspaceIcon } from '../logic/workspaceModel';

const ICONS: Record<WorkspaceIcon, LucideIcon> = {
  Globe, Bitcoin, Flag, ChartBar, TrendingUp, Briefcase, Landmark, Building2, Fuel, Zap, Layers, Sun, CalendarClock, Activity,
};

export function DeskIcon({ icon, className = 'h-3.5 w-3.5' }: { icon: unknown; className?: string }) {
  const Icon = ICONS[iconOf(icon)];
  return <Icon className={className} aria-hidden />;
}
