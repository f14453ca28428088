import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Menu, MenuItem } from './Menu';

afterEach(cleanup);

function renderMenu(onSelect = vi.fn()) {
  render(
    <Menu trigger={<button type="button">Account</button>} testId="menu">
      <MenuItem onSelect={() => onSelect('profile')}>Profile</MenuItem>
      <MenuItem onSelect={() => onSelect('log-out')}>Log Out</MenuItem>
      <MenuItem tone="danger" onSelect={() => onSelect('delete')}>
        Delete
      </MenuItem>
    </Menu>,
  );
  return { trigger: screen.getByRole('button', { name: 'Account' }), onSelect };
}

const focusedText = () => document.activeElement?.textContent;

// Radix and user-event load slowly on the first test of a busy machine; still bounded.
describe('Menu', { timeout: 20000 }, () => {
  it('marks its button as a closed menu button until opened', async () => {
    const user = userEvent.setup();
    const { trigger } = renderMenu();
    expect(trigger.getAttribute('aria-haspopup')).toBe('menu');
    expect(trigger.getAttribute('aria-expanded')).toBe('false');
    await user.click(trigger);
    expect(trigger.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Profile', 'Log Out', 'Delete']);
  });

  it('opens from the keyboard on the first item and moves with the arrows, Home and End', async () => {
    const user = userEvent.setup();
    const { trigger } = renderMenu();
    trigger.focus();
    await user.keyboard('{Enter}');
    expect(focusedText()).toBe('Profile');
    await user.keyboard('{ArrowDown}');
    expect(focusedText()).toBe('Log Out');
    await user.keyboard('{End}');
    expect(focusedText()).toBe('Delete');
    await user.keyboard('{ArrowUp}');
    expect(focusedText()).toBe('Log Out');
    await user.keyboard('{Home}');
    expect(focusedText()).toBe('Profile');
  });

  it('runs the chosen item with Enter and closes', async () => {
    const user = userEvent.setup();
    const { trigger, onSelect } = renderMenu();
    trigger.focus();
    await user.keyboard('{Enter}{ArrowDown}{Enter}');
    expect(onSelect).toHaveBeenCalledWith('log-out');
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('closes on Escape and gives focus back to its button', async () => {
    const user = userEvent.setup();
    const { trigger, onSelect } = renderMenu();
    trigger.focus();
    await user.keyboard('{Enter}{ArrowDown}');
    await user.keyboard('{Escape}');
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(document.activeElement).toBe(trigger);
    expect(onSelect).not.toHaveBeenCalled();
  });
});
