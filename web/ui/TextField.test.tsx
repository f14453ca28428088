import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { TextField } from './TextField';

afterEach(cleanup);

describe('TextField', () => {
  it('ties its label, hint and message to the input', () => {
    const { rerender } = render(<TextField label="Email" hint="We never share it." />);
    const input = screen.getByLabelText('Email');
    expect(input.getAttribute('aria-invalid')).toBeNull();
    expect(input.getAttribute('aria-describedby')?.split(' ').map((id) => document.getElementById(id)?.textContent)).toEqual(['We never share it.']);

    rerender(<TextField label="Email" hint="We never share it." error="Enter a valid email address." />);
    expect(input.getAttribute('aria-invalid')).toBe('true');
    expect(input.getAttribute('aria-describedby')?.split(' ').map((id) => document.getElementById(id)?.textContent)).toEqual([
      'We never share it.',
      'Enter a valid email address.',
    ]);
  });

  it('announces the message in a live region that exists before the message does', () => {
    const { rerender } = render(<TextField label="Password" />);
    const region = document.querySelector('[aria-live="polite"]');
    expect(region?.textContent).toBe('');
    rerender(<TextField label="Password" error="Too short." />);
    // The same node: a region added together with its text is not announced by most readers.
    expect(document.querySelector('[aria-live="polite"]')).toBe(region);
    expect(region?.textContent).toBe('Too short.');
  });

  it('keeps a caller-given description', () => {
    render(
      <>
        <p id="rules">At least 8 characters.</p>
        <TextField label="Password" aria-describedby="rules" error="Too short." />
      </>,
    );
    expect(screen.getByLabelText('Password').getAttribute('aria-describedby')?.split(' ')).toContain('rules');
  });
});
